// The filter over 100,000 realistic contacts: a keystroke's new filtered
// view (the contacts matched and the rows chosen in sort order) against a
// plain scan of the same data, which lowers every field into a new string
// and looks for each word with std::string::find. scripts/bench prints
// both times and the ratio; the keystroke's target is 50 ms. A pasted text
// of 15,000 words is a keystroke too: its first 256 bytes count, each
// word once.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "addressbook/contacts/contact_filter.h"
#include "addressbook/listctrl/row_model.h"
#include "addressbook/store/tests/diskless_document.h"
#include "bench/realistic_contacts.h"

namespace {

using namespace zentalo::addressbook;


// The document and the list's rows, in file order, as the view holds them.
struct Book {
  NoFiles files;
  NoHost host;
  AddressDoc document{files, host};
  RowModel rows;
  explicit Book(unsigned otherScripts = 0) {
    document.contacts() = zentalo::bench::RealisticContacts(zentalo::bench::kContacts, 20240601, otherScripts);
    std::vector<std::uint32_t> numbers(document.contacts().size());
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<std::uint32_t>(i + 1);
    rows.Append(numbers);
  }
};

Book& TheBook() {
  static Book book;
  return book;
}

Book& InternationalBook() {
  static Book book(30);
  return book;
}

const TextFold& Fold() {
  static const TextFold fold;
  return fold;
}

// What the typed texts stand for: the first letter of a name (a full scan
// that keeps many), a name part typed on, a second word, a phone number's
// digits with punctuation, and a text nothing holds.
const char* const kTexts[] = {"m", "mar", "mar street", "555-01", "zqxj"};
// And over the international book: the same Latin name part, then name
// parts typed without case or accents in Cyrillic (ан), Greek (αν) and
// Vietnamese (ngu), and Chinese characters.
const char* const kInternationalTexts[] = {"mar", u8"\u0430\u043D", u8"\u03B1\u03BD", "ngu", u8"\u4E00"};

// One keystroke that starts afresh: `text` after an empty filter. Returns
// how many contacts it shows.
std::size_t FreshKeystroke(benchmark::State& state, const std::string& text, Book& book = TheBook()) {
  ContactFilter filter(book.document, Fold());
  std::size_t shown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    filter.SetText("");
    book.rows.SetFilter(nullptr, {});
    state.ResumeTiming();
    filter.SetText(text);
    book.rows.SetFilter(&filter, {});
    shown = static_cast<std::size_t>(book.rows.Count());
  }
  return shown;
}

void Keystroke(benchmark::State& state) {
  const std::string text = kTexts[state.range(0)];
  const std::size_t shown = FreshKeystroke(state, text);
  state.SetLabel(text + ": " + std::to_string(shown) + " shown");
}

void InternationalKeystroke(benchmark::State& state) {
  const std::string text = kInternationalTexts[state.range(0)];
  const std::size_t shown = FreshKeystroke(state, text, InternationalBook());
  state.SetLabel(text + ": " + std::to_string(shown) + " shown");
}

// Fifteen thousand words pasted into the box, most of them repeated.
void PastedText(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 15000; ++i) text += i % 3 == 0 ? "mar " : i % 3 == 1 ? "ma " : "street ";
  const std::size_t shown = FreshKeystroke(state, text);
  state.SetLabel("15,000 words: " + std::to_string(shown) + " shown");
}

// The next keystroke while typing on: one letter more narrows what is shown.
void TypingOn(benchmark::State& state) {
  Book& book = TheBook();
  ContactFilter filter(book.document, Fold());
  for (auto _ : state) {
    state.PauseTiming();
    filter.SetText("ma");
    book.rows.SetFilter(&filter, {});
    state.ResumeTiming();
    filter.SetText("mar");
    book.rows.Refilter({});
  }
  book.rows.SetFilter(nullptr, {});
}

std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The plain scan: every field lowered into a new string, each word found
// with std::string::find, the shown rows collected in order.
void PlainScan(benchmark::State& state) {
  Book& book = TheBook();
  const std::vector<std::string> words = [&] {
    std::vector<std::string> out;
    std::string text = kTexts[state.range(0)];
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = std::min(text.find(' ', start), text.size());
      if (end > start) out.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return out;
  }();
  std::size_t shown = 0;
  for (auto _ : state) {
    std::vector<std::uint32_t> rows;
    const std::vector<Person>& contacts = book.document.contacts();
    for (std::size_t i = 0; i < contacts.size(); ++i) {
      bool all = true;
      for (const std::string& word : words) {
        bool found = false;
        for (std::size_t field = 0; field < Person::kFieldCount && !found; ++field) {
          found = Lowered(contacts[i][field]).find(word) != std::string::npos;
        }
        all = all && found;
      }
      if (all) rows.push_back(static_cast<std::uint32_t>(i + 1));
    }
    shown = rows.size();
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetLabel(std::string(kTexts[state.range(0)]) + ": " + std::to_string(shown) + " shown");
}

BENCHMARK(Keystroke)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(TypingOn)->Unit(benchmark::kMillisecond);
BENCHMARK(PastedText)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainScan)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(InternationalKeystroke)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
