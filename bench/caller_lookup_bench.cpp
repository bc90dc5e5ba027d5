// LOOKUPCALLERNAME over 100,000 contacts: our lookup (numbers kept ready)
// against the scan the lookup is defined by (each contact copied into a
// scratch record, its six number fields normalised), for a number that
// only the last contact has and for one that no contact has.
// scripts/bench divides each "_Scan" time by its "_Index" time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "addressbook/shell/caller_lookup.h"
#include "bench/realistic_contacts.h"

namespace {

using namespace zentalo::addressbook;

std::size_t Scan(const std::vector<Person>& contacts, const std::string& incoming) {
  Person scratch;
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    scratch = contacts[i];
    for (std::size_t field : kCallerNumberFields) {
      const std::string stored = StoredNumberForMatch(scratch[field]);
      if (!stored.empty() && stored.find(incoming) != std::string::npos) return i;
    }
  }
  return CallerNameIndex::kNoContact;
}

struct Fixture {
  Fixture() : contacts(zentalo::bench::RealisticContacts()) {
    // The last contact's home phone, as the softphone would show it.
    const std::string last(contacts.back()[Person::HomePhone]);
    lastNumber = IncomingCallerNumber("LOOKUPCALLERNAME " + last);
    noneNumber = IncomingCallerNumber("LOOKUPCALLERNAME (000) 000-0000");
  }
  std::vector<Person> contacts;
  std::string lastNumber;
  std::string noneNumber;
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

// Checks that the case is what its name says before timing it.
bool Expect(benchmark::State& state, const std::string& number, std::size_t contact) {
  if (Scan(Data().contacts, number) == contact) return true;
  state.SkipWithError("the number does not lead where the case needs it");
  return false;
}

void Lookup(benchmark::State& state, const std::string& number, std::size_t contact, bool index) {
  if (!Expect(state, number, contact)) return;
  CallerNameIndex ready;
  ready.Find(Data().contacts, number);  // built once, as after loading
  for (auto _ : state) {
    const std::size_t found = index ? ready.Find(Data().contacts, number) : Scan(Data().contacts, number);
    benchmark::DoNotOptimize(found);
  }
}

void LastContact_Index(benchmark::State& state) {
  Lookup(state, Data().lastNumber, Data().contacts.size() - 1, true);
}
void LastContact_Scan(benchmark::State& state) {
  Lookup(state, Data().lastNumber, Data().contacts.size() - 1, false);
}
void NoContact_Index(benchmark::State& state) { Lookup(state, Data().noneNumber, CallerNameIndex::kNoContact, true); }
void NoContact_Scan(benchmark::State& state) { Lookup(state, Data().noneNumber, CallerNameIndex::kNoContact, false); }

// The first lookup after the contacts changed rebuilds the numbers first.
void AfterChange_Index(benchmark::State& state) {
  CallerNameIndex index;
  for (auto _ : state) {
    index.Invalidate();  // as the document tells it after a change
    const std::size_t found = index.Find(Data().contacts, Data().noneNumber);
    benchmark::DoNotOptimize(found);
  }
}
void AfterChange_Scan(benchmark::State& state) { NoContact_Scan(state); }

BENCHMARK(LastContact_Index)->Unit(benchmark::kMicrosecond);
BENCHMARK(LastContact_Scan)->Unit(benchmark::kMicrosecond);
BENCHMARK(NoContact_Index)->Unit(benchmark::kMicrosecond);
BENCHMARK(NoContact_Scan)->Unit(benchmark::kMicrosecond);
BENCHMARK(AfterChange_Index)->Unit(benchmark::kMicrosecond);
BENCHMARK(AfterChange_Scan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
