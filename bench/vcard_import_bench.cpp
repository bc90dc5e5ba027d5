// Zentalo's own vCard import of a file of 100,000 cards (vCard 3.0 as the
// export writes it, realistic contacts) into an empty address book: the
// file read from disk, parsed, converted and merged. scripts/bench times
// Python's vobject parsing the same file beside it.
// "vcard_import_bench --write_vcf=<path>" writes the benchmark's file and
// ends.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "addressbook/contacts/vcard_export.h"
#include "addressbook/contacts/vcard_import.h"
#include "bench/bench_main.h"
#include "bench/raw_file.h"
#include "bench/realistic_contacts.h"

namespace {

using namespace zentalo::addressbook;

using zentalo::bench::kContacts;
using zentalo::bench::RealisticContacts;

struct Fixture {
  Fixture() {
    WriteVCards(RealisticContacts(kContacts), file);
    path = "/tmp/zentalo-vcard-bench-" + std::to_string(getpid()) + ".vcf";
    zentalo::bench::WriteRawFile(path, file);
  }
  ~Fixture() { std::remove(path.c_str()); }


  std::string file;
  std::string path;
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

void Import_VCard(benchmark::State& state) {
  for (auto _ : state) {
    const std::string bytes = zentalo::bench::ReadRawFile(Data().path);
    std::vector<Person> contacts;
    const CsvImportResult result = ImportVCards(bytes, false, zentalo::Windows1252(), zentalo::Windows1252(), contacts);
    if (contacts.size() + result.dropped != kContacts) state.SkipWithError("cards lost");
    benchmark::DoNotOptimize(contacts.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Data().file.size()));
}

BENCHMARK(Import_VCard)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return zentalo::bench::RunBenchmarksOrWriteFixture(argc, argv, "--write_vcf=", [] { return Data().file; });
}
