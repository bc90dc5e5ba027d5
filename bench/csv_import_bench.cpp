// The CSV import of 100,000 records into an address book of 100,000
// contacts.
//
// - Merge_Indexed: the duplicate search and merge as the import does it.
// - Merge_Quadratic: the same merge with the straightforward search, every
//   record against every contact from the first. Run on the first 1,000
//   records only and reported as is; the counter "scale" (100) says by how
//   much scripts/bench multiplies it. That underestimates the baseline, whose
//   array grows as records are appended.
// - Import_Whole: file bytes to changed contacts, parsing included.
// - Parse_Csv: reading the file and making contacts of its records, no
//   merge; scripts/bench runs Python's csv module on the same file.
//
// Both merges run on the same slice first and must give the same contacts.
// "csv_import_bench --write_csv=<path>" writes the benchmark's file and ends.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unistd.h>

#include "addressbook/contacts/csv_export.h"
#include "addressbook/contacts/csv_import.h"
#include "addressbook/contacts/duplicate_index.h"
#include "bench/bench_main.h"
#include "bench/raw_file.h"
#include "bench/realistic_contacts.h"
#include "common/file_text.h"

namespace {

using namespace zentalo::addressbook;

using zentalo::bench::kContacts;
using zentalo::bench::Random;
using zentalo::bench::RealisticContacts;
constexpr std::size_t kRecords = 100000;
constexpr std::size_t kSlice = 1000;

// Every record against every contact, in array order: the first contact
// with the same three names is the duplicate; records without names never
// are.
std::size_t FindByScanning(const std::vector<Person>& contacts, const Person& record) {
  if (!HasName(record)) return DuplicateIndex::kNone;
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    const Person& c = contacts[i];
    if (c[Person::FirstName] == record[Person::FirstName] &&
        c[Person::MiddleName] == record[Person::MiddleName] &&
        c[Person::LastName] == record[Person::LastName]) {
      return i;
    }
  }
  return DuplicateIndex::kNone;
}

void MergeByScanning(std::vector<Person>&& records, bool replace, std::vector<Person>& contacts) {
  for (Person& record : records) {
    const std::size_t duplicate = FindByScanning(contacts, record);
    if (duplicate == DuplicateIndex::kNone) {
      contacts.push_back(std::move(record));
    } else if (replace) {
      contacts[duplicate] = std::move(record);
    }
  }
}

struct Fixture {
  Fixture() {
    contacts = RealisticContacts(kContacts);
    // Some people twice in the address book: the first of them must be
    // the one replaced.
    for (std::size_t i = 997; i < kContacts; i += 1000) {
      contacts[i].Set(Person::FirstName, contacts[i - 900][Person::FirstName]);
      contacts[i].Set(Person::MiddleName, contacts[i - 900][Person::MiddleName]);
      contacts[i].Set(Person::LastName, contacts[i - 900][Person::LastName]);
    }
    // Half the records are people already there, spread over the whole
    // address book, half are new; a few have no name at all.
    const std::vector<Person> fresh = RealisticContacts(kRecords, 777);
    Random r(4242);
    std::vector<Person> records;
    records.reserve(kRecords);
    for (std::size_t i = 0; i < kRecords; ++i) {
      if (r.Chance(50)) {
        Person again = contacts[r.Between(0, kContacts - 1)];
        again.Set(Person::Notes, "updated");
        records.push_back(std::move(again));
      } else {
        records.push_back(fresh[i]);
        if (r.Chance(2)) {
          records.back().Set(Person::FirstName, "");
          records.back().Set(Person::LastName, "");
          records.back().Set(Person::MiddleName, "");
          records.back().Set(Person::WorkCompany, "");
        }
      }
    }
    // The slice both merges run on holds some of the people listed twice.
    for (std::size_t k = 0; k < 10; ++k) {
      records[k * 37] = contacts[997 + 1000 * k];
      records[k * 37].Set(Person::Notes, "the first of two");
    }
    WriteCsvContacts(records, file);
    parsed = ReadCsvContacts(file);
    path = "/tmp/zentalo-csv-bench-" + std::to_string(getpid()) + ".csv";
    zentalo::bench::WriteRawFile(path, file);
  }
  ~Fixture() { std::remove(path.c_str()); }

  std::string ReadBack() const { return zentalo::bench::ReadRawFile(path); }

  std::vector<Person> contacts;
  std::string file;
  std::vector<Person> parsed;  // the file's records as the import makes them
  std::string path;
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

std::vector<Person> Slice() {
  return std::vector<Person>(Data().parsed.begin(), Data().parsed.begin() + kSlice);
}

// The copies are made, and the last ones freed, outside the timing.
void Merge_Indexed(benchmark::State& state) {
  std::vector<Person> contacts;
  std::vector<Person> records;
  for (auto _ : state) {
    state.PauseTiming();
    contacts = Data().contacts;
    records = Data().parsed;
    CsvImportResult result;
    state.ResumeTiming();
    MergeImportedContacts(std::move(records), true, contacts, result);
    benchmark::DoNotOptimize(contacts.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kRecords));
}

void Merge_Quadratic(benchmark::State& state) {
  {
    // Same contacts from both on the slice, or the comparison means nothing.
    std::vector<Person> ours = Data().contacts;
    std::vector<Person> theirs = Data().contacts;
    CsvImportResult result;
    MergeImportedContacts(Slice(), true, ours, result);
    MergeByScanning(Slice(), true, theirs);
    if (ours != theirs || result.replaced == 0 || result.appended == 0) {
      state.SkipWithError("the indexed merge differs from the scanning one");
      return;
    }
  }
  std::vector<Person> contacts;
  std::vector<Person> records;
  for (auto _ : state) {
    state.PauseTiming();
    contacts = Data().contacts;
    records = Slice();
    state.ResumeTiming();
    MergeByScanning(std::move(records), true, contacts);
    benchmark::DoNotOptimize(contacts.data());
  }
  state.counters["scale"] = static_cast<double>(kRecords) / kSlice;
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kSlice));
}

void Import_Whole(benchmark::State& state) {
  std::vector<Person> contacts;
  for (auto _ : state) {
    state.PauseTiming();
    contacts = Data().contacts;
    state.ResumeTiming();
    const CsvImportResult result = ImportCsv(Data().file, true, zentalo::Windows1252(), contacts);
    benchmark::DoNotOptimize(result.appended);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Data().file.size()));
}

void Parse_Csv(benchmark::State& state) {
  for (auto _ : state) {
    const std::string bytes = Data().ReadBack();
    const std::vector<Person> records = ReadCsvContacts(zentalo::DecodeFileText(bytes, zentalo::Windows1252()).utf8);
    if (records.size() != kRecords) state.SkipWithError("records lost");
    benchmark::DoNotOptimize(records.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Data().file.size()));
}

BENCHMARK(Merge_Indexed)->Unit(benchmark::kMillisecond);
BENCHMARK(Merge_Quadratic)->Unit(benchmark::kMillisecond);
BENCHMARK(Import_Whole)->Unit(benchmark::kMillisecond);
BENCHMARK(Parse_Csv)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return zentalo::bench::RunBenchmarksOrWriteFixture(argc, argv, "--write_csv=", [] { return Data().file; });
}
