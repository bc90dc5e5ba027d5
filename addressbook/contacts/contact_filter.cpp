#include "addressbook/contacts/contact_filter.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "addressbook/contacts/number_match.h"

namespace zentalo::addressbook {

namespace {

// Byte -> folded byte over code page 1252: ASCII upper case to lower case,
// accented Latin letters to their plain lower-case letter. Letters without
// a plain one (Æ, Ð, Þ, Œ) go to their own lower case.
constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> table{};
  for (int c = 0; c < 256; ++c) table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
  for (int c = 'A'; c <= 'Z'; ++c) table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - 'A' + 'a');
  struct Range {
    int first;
    int last;
    char plain;
  };
  constexpr Range kAccented[] = {
      {0xC0, 0xC5, 'a'}, {0xE0, 0xE5, 'a'}, {0xC7, 0xC7, 'c'}, {0xE7, 0xE7, 'c'}, {0xC8, 0xCB, 'e'},
      {0xE8, 0xEB, 'e'}, {0xCC, 0xCF, 'i'}, {0xEC, 0xEF, 'i'}, {0xD1, 0xD1, 'n'}, {0xF1, 0xF1, 'n'},
      {0xD2, 0xD6, 'o'}, {0xF2, 0xF6, 'o'}, {0xD8, 0xD8, 'o'}, {0xF8, 0xF8, 'o'}, {0xD9, 0xDC, 'u'},
      {0xF9, 0xFC, 'u'}, {0xDD, 0xDD, 'y'}, {0xFD, 0xFD, 'y'}, {0xFF, 0xFF, 'y'}, {0x9F, 0x9F, 'y'},
      {0x8A, 0x8A, 's'}, {0x9A, 0x9A, 's'}, {0x8E, 0x8E, 'z'}, {0x9E, 0x9E, 'z'},
  };
  for (const Range& range : kAccented) {
    for (int c = range.first; c <= range.last; ++c) {
      table[static_cast<std::size_t>(c)] = static_cast<unsigned char>(range.plain);
    }
  }
  table[0xC6] = 0xE6;  // Æ æ
  table[0xD0] = 0xF0;  // Ð ð
  table[0xDE] = 0xFE;  // Þ þ
  table[0x8C] = 0x9C;  // Œ œ
  return table;
}
constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

unsigned char Fold(char c) { return kFold[static_cast<unsigned char>(c)]; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsPhonePunctuation(char c) { return std::strchr("+-().,/", c) != nullptr && c != '\0'; }

constexpr Person::Field kPhoneFields[] = {Person::HomePhone, Person::HomeFax,  Person::HomeMobile,
                                          Person::WorkPhone, Person::WorkFax,  Person::WorkMobile};

bool IsPhoneField(std::size_t field) {
  return std::find(std::begin(kPhoneFields), std::end(kPhoneFields), field) != std::end(kPhoneFields);
}

// `needle` is folded already.
bool FoldedContains(std::string_view text, std::string_view needle) {
  if (needle.size() > text.size()) return false;
  const unsigned char first = static_cast<unsigned char>(needle[0]);
  const std::size_t last = text.size() - needle.size();
  for (std::size_t i = 0; i <= last; ++i) {
    if (Fold(text[i]) != first) continue;
    std::size_t j = 1;
    while (j < needle.size() && Fold(text[i + j]) == static_cast<unsigned char>(needle[j])) ++j;
    if (j == needle.size()) return true;
  }
  return false;
}

bool DigitsContain(std::string_view field, std::string_view digits) {
  char buffer[256];
  std::size_t count = 0;
  for (char c : field) {
    if (!IsDigit(c)) continue;
    if (count == sizeof buffer) return false;  // no phone number is this long
    buffer[count++] = c;
  }
  return std::string_view(buffer, count).find(digits) != std::string_view::npos;
}

bool WordMatches(const Person& person, const FilterWord& word) {
  for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
    const std::string_view text = person[field];
    if (FoldedContains(text, word.folded)) return true;
    if (!word.digits.empty() && IsPhoneField(field) && DigitsContain(text, word.digits)) return true;
  }
  return false;
}

// True when every contact `narrower` matches is one that `wider` matches:
// the same words with the last one lengthened, and words added.
bool Narrows(const std::vector<FilterWord>& narrower, const std::vector<FilterWord>& wider) {
  if (wider.empty() || narrower.size() < wider.size()) return false;
  for (std::size_t i = 0; i < wider.size(); ++i) {
    const FilterWord& before = wider[i];
    const FilterWord& now = narrower[i];
    // A word that became phone-like can match digits the old one could not.
    if (before.digits.empty() && !now.digits.empty()) return false;
    if (now.folded.compare(0, before.folded.size(), before.folded) != 0) return false;
    if (now.digits.compare(0, before.digits.size(), before.digits) != 0) return false;
    if (i + 1 < wider.size() && now.folded.size() != before.folded.size()) return false;
  }
  return true;
}

}  // namespace

std::string FoldForFilter(std::string_view text) {
  std::string folded(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) folded[i] = static_cast<char>(Fold(text[i]));
  return folded;
}

std::vector<FilterWord> ParseFilterWords(std::string_view text) {
  std::vector<FilterWord> words;
  std::size_t i = 0;
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (i < text.size()) {
    while (i < text.size() && space(text[i])) ++i;
    const std::size_t begin = i;
    while (i < text.size() && !space(text[i])) ++i;
    if (i == begin) break;
    const std::string_view word = text.substr(begin, i - begin);
    FilterWord parsed;
    parsed.folded = FoldForFilter(word);
    const bool phoneLike = std::all_of(word.begin(), word.end(), [](char c) { return IsDigit(c) || IsPhonePunctuation(c); });
    if (phoneLike) {
      std::string digits;
      for (char c : word) {
        if (IsDigit(c)) digits.push_back(c);
      }
      // "+15550104477" finds "(555) 010-4477", as the caller lookup would.
      parsed.digits = std::string(WithoutCountryCodeOne(digits));
    }
    words.push_back(std::move(parsed));
  }
  return words;
}

std::string FilterStatusText(std::size_t shown, std::size_t total) {
  return std::to_string(shown) + " of " + std::to_string(total) + " contacts";
}

bool ContactMatches(const Person& person, const std::vector<FilterWord>& words) {
  for (const FilterWord& word : words) {
    if (!WordMatches(person, word)) return false;
  }
  return true;
}

bool ContactFilter::SetText(std::string_view text) {
  if (text == text_) return false;
  text_ = std::string(text);
  std::vector<FilterWord> words = ParseFilterWords(text);
  const bool same = words.size() == words_.size() &&
                    std::equal(words.begin(), words.end(), words_.begin(), [](const FilterWord& a, const FilterWord& b) {
                      return a.folded == b.folded;
                    });
  if (same) return false;
  const bool narrows = Narrows(words, words_) && shown_.size() == TotalCount();
  words_ = std::move(words);
  if (!active()) {
    shown_.clear();
  } else if (narrows) {
    MatchShown();
  } else {
    MatchAll();
  }
  return true;
}

void ContactFilter::MatchAll() {
  const std::vector<Person>& contacts = document_.contacts();
  shown_.assign(contacts.size(), 0);
  for (std::size_t i = 0; i < contacts.size(); ++i) shown_[i] = ContactMatches(contacts[i], words_) ? 1 : 0;
}

void ContactFilter::MatchShown() {
  // Typing on narrows the filter: only the contacts shown so far can stay.
  const std::vector<Person>& contacts = document_.contacts();
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    if (shown_[i] != 0 && !ContactMatches(contacts[i], words_)) shown_[i] = 0;
  }
}

std::size_t ContactFilter::ShownCount() const {
  if (!active()) return TotalCount();
  return static_cast<std::size_t>(std::count(shown_.begin(), shown_.end(), std::uint8_t{1}));
}

bool ContactFilter::Shows(std::uint32_t contactNumber) const {
  if (!active()) return true;
  return contactNumber != 0 && contactNumber <= shown_.size() && shown_[contactNumber - 1] != 0;
}

void ContactFilter::OnContactsChanged(const ContactsChange& change) {
  if (!active()) return;
  const std::size_t number = change.contactNumber;
  switch (change.kind) {
    case ContactsChange::Kind::kAdded:
      // Shown whatever it holds: the user has just made it.
      shown_.resize(TotalCount(), 0);
      if (number != 0 && number <= shown_.size()) shown_[number - 1] = 1;
      break;
    case ContactsChange::Kind::kChanged:
      if (number != 0 && number <= shown_.size()) shown_[number - 1] = 1;
      break;
    case ContactsChange::Kind::kRemoved:
      if (number != 0 && number <= shown_.size()) shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(number - 1));
      break;
    case ContactsChange::Kind::kAllReplaced:
      MatchAll();
      break;
  }
}

}  // namespace zentalo::addressbook
