// LOOKUPCALLERNAME over 100,000 contacts, a third of them stored in
// international form: our lookup (numbers kept ready by their last seven
// digits) against libphonenumber's isNumberMatch of the incoming number
// with every stored number, the straightforward way to the same levels,
// for a number that only the last contact has, for a caller from abroad
// and for one that no contact has; and the first lookup after a change,
// which reads every number again. The index's memory is reported.
// scripts/bench divides each "_Library" time by its "_Index" time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "addressbook/shell/caller_lookup.h"
#include "bench/realistic_contacts.h"

#if ZENTALO_BENCH_HAS_LIBPHONENUMBER
#include <phonenumbers/phonenumberutil.h>
#endif

namespace {

using namespace zentalo::addressbook;

struct Fixture {
  Fixture() : contacts(zentalo::bench::RealisticContacts()) {
    // A third in international form, as phones write them: most of the
    // home country, some from abroad.
    zentalo::bench::Random r(77);
    for (std::size_t i = 0; i < contacts.size(); ++i) {
      if (i % 3 != 0) continue;
      for (std::size_t field : kCallerNumberFields) {
        if (contacts[i][field].empty()) continue;
        contacts[i].Set(field, r.Chance(80) ? "+1 " + r.Digits(3) + " " + r.Digits(3) + " " + r.Digits(4)
                                            : "+44 20 " + r.Digits(4) + " " + r.Digits(4));
      }
    }
    contacts.back().Set(Person::HomeMobile, "+44 20 7946 0958");
    last = std::string(contacts.back()[Person::HomePhone]);  // as the softphone shows it
    abroad = "011442079460958";
    none = "(000) 000-0000";
  }
  std::vector<Person> contacts;
  std::string last;
  std::string abroad;
  std::string none;
};

Fixture& Data() {
  static Fixture fixture;
  return fixture;
}

void Lookup(benchmark::State& state, const std::string& number, std::size_t contact) {
  CallerNameIndex ready;
  if (ready.Find(Data().contacts, number) != contact) {  // built once, as after loading
    state.SkipWithError("the number does not lead where the case needs it");
    return;
  }
  for (auto _ : state) {
    const std::size_t found = ready.Find(Data().contacts, number);
    benchmark::DoNotOptimize(found);
  }
  state.counters["index_MB"] = static_cast<double>(ready.MemoryBytes()) / 1e6;
}

void LastContact_Index(benchmark::State& state) { Lookup(state, Data().last, Data().contacts.size() - 1); }
void Abroad_Index(benchmark::State& state) { Lookup(state, Data().abroad, Data().contacts.size() - 1); }
void NoContact_Index(benchmark::State& state) { Lookup(state, Data().none, CallerNameIndex::kNoContact); }

// The first lookup after the contacts changed reads every number again.
void AfterChange_Index(benchmark::State& state) {
  CallerNameIndex index;
  for (auto _ : state) {
    index.Invalidate();  // as the document tells it after a change
    const std::size_t found = index.Find(Data().contacts, Data().none);
    benchmark::DoNotOptimize(found);
  }
}

BENCHMARK(LastContact_Index)->Unit(benchmark::kMicrosecond);
BENCHMARK(Abroad_Index)->Unit(benchmark::kMicrosecond);
BENCHMARK(NoContact_Index)->Unit(benchmark::kMicrosecond);
BENCHMARK(AfterChange_Index)->Unit(benchmark::kMicrosecond);

#if ZENTALO_BENCH_HAS_LIBPHONENUMBER
using i18n::phonenumbers::PhoneNumberUtil;

// Every stored number against the incoming one, the best level winning.
std::size_t LibraryScan(const std::vector<Person>& contacts, const std::string& incoming) {
  const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
  i18n::phonenumbers::PhoneNumber number;
  util.Parse(incoming, "US", &number);
  std::size_t found = CallerNameIndex::kNoContact;
  int best = PhoneNumberUtil::NO_MATCH;
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    for (std::size_t field : kCallerNumberFields) {
      const std::string_view stored = contacts[i][field];
      if (stored.empty()) continue;
      const int level = util.IsNumberMatchWithOneString(number, std::string(stored));
      if (level > best) {
        best = level;
        found = i;
      }
    }
  }
  return found;
}

void Library(benchmark::State& state, const std::string& number) {
  for (auto _ : state) {
    const std::size_t found = LibraryScan(Data().contacts, number);
    benchmark::DoNotOptimize(found);
  }
}
void LastContact_Library(benchmark::State& state) { Library(state, Data().last); }
void Abroad_Library(benchmark::State& state) { Library(state, Data().abroad); }
void NoContact_Library(benchmark::State& state) { Library(state, Data().none); }
void AfterChange_Library(benchmark::State& state) { Library(state, Data().none); }

BENCHMARK(LastContact_Library)->Unit(benchmark::kMicrosecond)->Iterations(1);
BENCHMARK(Abroad_Library)->Unit(benchmark::kMicrosecond)->Iterations(1);
BENCHMARK(NoContact_Library)->Unit(benchmark::kMicrosecond)->Iterations(1);
BENCHMARK(AfterChange_Library)->Unit(benchmark::kMicrosecond)->Iterations(1);
#endif

}  // namespace

BENCHMARK_MAIN();
