// Loading and saving a contact file of 100,000 contacts, each against
// reading or writing the same bytes raw. scripts/bench divides the pairs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "addressbook/store/contact_file.h"
#include "bench/raw_file.h"
#include "bench/realistic_contacts.h"

namespace {

using namespace zentalo::addressbook;

using zentalo::bench::kContacts;
using zentalo::bench::RealisticContacts;

struct Fixture {
  Fixture() {
    contacts = RealisticContacts(kContacts);
    WriteContactFile(contacts, bytes, zentalo::Windows1252());
    path = "/tmp/zentalo-bench-" + std::to_string(getpid()) + ".dat";
    zentalo::bench::WriteRawFile(path, bytes);
  }
  ~Fixture() { std::remove(path.c_str()); }

  std::string ReadRaw() const { return zentalo::bench::ReadRawFile(path); }

  std::vector<Person> contacts;
  std::string bytes;
  std::string path;
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

void Load_Raw(benchmark::State& state) {
  for (auto _ : state) {
    std::string data = Data().ReadRaw();
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Data().bytes.size()));
}

void Load_Contacts(benchmark::State& state) {
  std::vector<Person> contacts;
  for (auto _ : state) {
    const std::string data = Data().ReadRaw();
    if (ReadContactFile(data, contacts, zentalo::Windows1252()) != ContactFileRead::kComplete) state.SkipWithError("damaged");
    benchmark::DoNotOptimize(contacts.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Data().bytes.size()));
}

// The least any reader of this format does: the file has no index, so
// each string's length must be read to find the next, one dependent step
// per field (2.9 million here). Nothing is copied or checked beyond that.
void Load_LengthsOnly(benchmark::State& state) {
  for (auto _ : state) {
    const std::string data = Data().ReadRaw();
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    const auto* end = p + data.size();
    std::size_t fields = 0;
    p += 2;  // a count below 0xFFFF
    while (p < end) {
      std::size_t length = *p++;
      if (length == 0xFF) {
        length = p[0] | (p[1] << 8);
        p += 2;
      }
      p += length;
      ++fields;
    }
    benchmark::DoNotOptimize(fields);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Data().bytes.size()));
}

void Save_Raw(benchmark::State& state) {
  for (auto _ : state) zentalo::bench::WriteRawFile(Data().path, Data().bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Data().bytes.size()));
}

void Save_Contacts(benchmark::State& state) {
  std::string data;
  for (auto _ : state) {
    WriteContactFile(Data().contacts, data, zentalo::Windows1252());
    zentalo::bench::WriteRawFile(Data().path, data);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Data().bytes.size()));
}

BENCHMARK(Load_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(Load_Contacts)->Unit(benchmark::kMillisecond);
BENCHMARK(Load_LengthsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(Save_Raw)->Unit(benchmark::kMillisecond);
BENCHMARK(Save_Contacts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
