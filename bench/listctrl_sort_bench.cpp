// Sorting the contact list's 100,000 rows by one column and the three-pass
// re-sort (middle, first, last name): our way, keys built once per row and
// the rows sorted by them, against the straightforward way, std::stable_sort
// with a comparator that builds both keys in every comparison.
// scripts/bench divides the pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "addressbook/contacts/contact_columns.h"
#include "addressbook/listctrl/column_layout.h"
#include "addressbook/listctrl/sort_keys.h"
#include "bench/realistic_contacts.h"

namespace {

using namespace zentalo::addressbook;

using zentalo::bench::Random;

constexpr int kLastName = 1;
constexpr int kFirstName = 2;
constexpr int kMiddleName = 3;
constexpr int kWorkPhone = 23;  // numeric

// Names repeat in a real address book (many Smiths, many Johns): a pool of
// surnames and given names gives the passes ties to keep.
std::vector<Person> ContactsWithCommonNames() {
  std::vector<Person> contacts = zentalo::bench::RealisticContacts();
  Random r;
  std::vector<std::string> surnames(3000), givenNames(600);
  for (std::string& name : surnames) name = r.Word(4, 11);
  for (std::string& name : givenNames) name = r.Word(3, 9);
  for (Person& p : contacts) {
    p.Set(Person::LastName, surnames[r.Next() % surnames.size()]);
    p.Set(Person::FirstName, givenNames[r.Next() % givenNames.size()]);
  }
  return contacts;
}

const std::vector<Person>& Contacts() {
  static const std::vector<Person> contacts = ContactsWithCommonNames();
  return contacts;
}

// The rows in file order, as the list holds them after loading.
std::vector<std::uint32_t> FileOrder() {
  std::vector<std::uint32_t> rows(Contacts().size());
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint32_t>(i + 1);
  return rows;
}

SortKey KeyOf(std::uint32_t row, int columnId) {
  const bool numeric = (ContactColumns()[static_cast<std::size_t>(columnId)].flags & kColumnNumeric) != 0;
  return MakeSortKey(ContactCellView(columnId, Contacts()[row - 1]), false, numeric);
}

// As the list sorts: keys packed into one column kept from sort to sort.
void SortByKeys(std::vector<std::uint32_t>& rows, int columnId) {
  static SortKeyColumn keys;
  keys.Clear();
  const bool numeric = (ContactColumns()[static_cast<std::size_t>(columnId)].flags & kColumnNumeric) != 0;
  for (std::uint32_t row : rows) keys.Add(ContactCellView(columnId, Contacts()[row - 1]), false, numeric);
  StableSortRows(rows, keys, true);
}

void SortPerComparison(std::vector<std::uint32_t>& rows, int columnId) {
  std::stable_sort(rows.begin(), rows.end(), [columnId](std::uint32_t a, std::uint32_t b) {
    return KeyOf(a, columnId) < KeyOf(b, columnId);
  });
}

template <void (*Sort)(std::vector<std::uint32_t>&, int)>
void Run(benchmark::State& state, std::vector<int> passes) {
  Contacts();
  for (auto _ : state) {
    std::vector<std::uint32_t> rows = FileOrder();
    for (int column : passes) Sort(rows, column);
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Contacts().size()));
}

void LastName_Keys(benchmark::State& state) { Run<SortByKeys>(state, {kLastName}); }
void LastName_PerComparison(benchmark::State& state) { Run<SortPerComparison>(state, {kLastName}); }
void WorkPhone_Keys(benchmark::State& state) { Run<SortByKeys>(state, {kWorkPhone}); }
void WorkPhone_PerComparison(benchmark::State& state) { Run<SortPerComparison>(state, {kWorkPhone}); }
void Resort_Keys(benchmark::State& state) { Run<SortByKeys>(state, {kMiddleName, kFirstName, kLastName}); }
void Resort_PerComparison(benchmark::State& state) {
  Run<SortPerComparison>(state, {kMiddleName, kFirstName, kLastName});
}

BENCHMARK(LastName_Keys)->Unit(benchmark::kMillisecond);
BENCHMARK(LastName_PerComparison)->Unit(benchmark::kMillisecond);
BENCHMARK(WorkPhone_Keys)->Unit(benchmark::kMillisecond);
BENCHMARK(WorkPhone_PerComparison)->Unit(benchmark::kMillisecond);
BENCHMARK(Resort_Keys)->Unit(benchmark::kMillisecond);
BENCHMARK(Resort_PerComparison)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
