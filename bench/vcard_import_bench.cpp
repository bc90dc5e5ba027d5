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

#include "addressbook/contacts/ansi_text.h"
#include "addressbook/contacts/vcard_export.h"
#include "addressbook/contacts/vcard_import.h"
#include "bench/raw_file.h"
#include "bench/realistic_contacts.h"

namespace {

using namespace zentalo::addressbook;

using zentalo::bench::kContacts;
using zentalo::bench::RealisticContacts;

struct Fixture {
  Fixture() {
    WriteVCards(RealisticContacts(kContacts), Windows1252Converter(), file);
    path = "/tmp/zentalo-vcard-bench-" + std::to_string(getpid()) + ".vcf";
    WriteTo(path);
  }
  ~Fixture() { std::remove(path.c_str()); }

  bool WriteTo(const std::string& where) const {
    FILE* out = std::fopen(where.c_str(), "wb");
    if (out == nullptr) return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    return std::fclose(out) == 0 && ok;
  }

  std::string file;
  std::string path;
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

void Import_VCard(benchmark::State& state) {
  const Windows1252Converter converter;
  for (auto _ : state) {
    const std::string bytes = zentalo::bench::ReadRawFile(Data().path);
    std::vector<Person> contacts;
    const CsvImportResult result = ImportVCards(bytes, false, converter, contacts);
    if (contacts.size() + result.dropped != kContacts) state.SkipWithError("cards lost");
    benchmark::DoNotOptimize(contacts.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Data().file.size()));
}

BENCHMARK(Import_VCard)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view kWriteVcf = "--write_vcf=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kWriteVcf.size()) == kWriteVcf) {
      const std::string where(arg.substr(kWriteVcf.size()));
      if (!Data().WriteTo(where)) {
        std::fprintf(stderr, "cannot write %s\n", where.c_str());
        return 1;
      }
      return 0;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
