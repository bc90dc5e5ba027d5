#include "addressbook/contacts/contact_filter.h"

#include <algorithm>
#include <cstring>


namespace zentalo::addressbook {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsPhonePunctuation(char c) { return std::strchr("+-().,/", c) != nullptr && c != '\0'; }

constexpr Person::Field kPhoneFields[] = {Person::HomePhone, Person::HomeFax,  Person::HomeMobile,
                                          Person::WorkPhone, Person::WorkFax,  Person::WorkMobile};

bool IsPhoneField(std::size_t field) {
  return std::find(std::begin(kPhoneFields), std::end(kPhoneFields), field) != std::end(kPhoneFields);
}

// The digits of a phone field as dialed: letters after the first digit
// are their keypad digits ("1-800-FLOWERS"). False for no phone number.
bool FieldDigits(std::string_view field, char (&buffer)[256], std::size_t& count) {
  count = 0;
  for (char c : field) {
    char digit = IsDigit(c) ? c : (count > 0 ? phone::KeypadDigitOf(c) : 0);
    if (digit == 0) continue;
    if (count == sizeof buffer) return false;  // no phone number is this long
    buffer[count++] = digit;
  }
  return true;
}

bool PhoneFieldMatches(std::string_view field, const FilterWord& word, const phone::PhoneRegion& home) {
  char buffer[256];
  std::size_t count = 0;
  if (!FieldDigits(field, buffer, count)) return false;
  const std::string_view digits(buffer, count);
  if (digits.find(word.digits) == std::string_view::npos && digits.find(word.national) == std::string_view::npos) {
    return false;
  }
  if (word.countryCode == 0) return true;
  // The word names a country: a field of another country is not its number.
  const unsigned country = phone::ReadPhoneNumber(field, home).countryCode;
  return country == 0 || country == word.countryCode;
}

bool WordMatches(const Person& person, const FilterWord& word, const TextFold& fold, const phone::PhoneRegion& home) {
  for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
    const std::string_view text = person[field];
    if (fold.Contains(text, word.folded)) return true;
    if (!word.digits.empty() && IsPhoneField(field) && PhoneFieldMatches(text, word, home)) return true;
  }
  return false;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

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
    if (now.national.compare(0, before.national.size(), before.national) != 0) return false;
    if (now.countryCode != before.countryCode) return false;
    if (i + 1 < wider.size() && now.folded.size() != before.folded.size()) return false;
  }
  return true;
}

// True when every contact that `word` matches is one that `implied`
// matches too: found as text wherever `word` is, and, if `word` may match
// a phone field's digits, by those digits as well.
bool Implies(const FilterWord& word, const FilterWord& implied, const TextFold& fold) {
  if (!fold.Contains(word.folded, implied.folded)) return false;
  if (word.digits.empty()) return true;
  if (implied.digits.empty() || (implied.countryCode != 0 && implied.countryCode != word.countryCode)) return false;
  // Whichever of its two forms a field holds, it holds one of the implied word's.
  return (Contains(word.digits, implied.digits) || Contains(word.digits, implied.national)) &&
         (Contains(word.national, implied.digits) || Contains(word.national, implied.national));
}

// Leaves out every word that another word implies, the first of two alike.
void DropImpliedWords(std::vector<FilterWord>& words, const TextFold& fold) {
  std::vector<bool> implied(words.size(), false);
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (std::size_t k = 0; k < words.size() && !implied[i]; ++k) {
      if (k == i || !Implies(words[k], words[i], fold)) continue;
      // Of two words that imply each other (the same word twice) the first stays.
      implied[i] = !Implies(words[i], words[k], fold) || k < i;
    }
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (implied[i]) continue;
    if (kept != i) words[kept] = std::move(words[i]);
    ++kept;
  }
  words.resize(kept);
}

}  // namespace

std::vector<FilterWord> ParseFilterWords(std::string_view text, const TextFold& fold, const phone::PhoneRegion& home) {
  text = fold.Cut(text, kMaxFilterText);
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
    parsed.folded = fold.Folded(word);
    const bool phoneLike = std::all_of(word.begin(), word.end(), [](char c) { return IsDigit(c) || IsPhonePunctuation(c); });
    if (phoneLike) {
      for (char c : word) {
        if (IsDigit(c)) parsed.digits.push_back(c);
      }
      parsed.national = parsed.digits;
      // "+15550104477" and "15550104477" find "(555) 010-4477", as the
      // caller lookup would; a word still being typed ("+4") is its digits.
      const phone::PhoneNumber number = phone::ReadPhoneNumber(word, home);
      if (number.ok && number.countryCode != 0) {
        parsed.countryCode = number.countryCode;
        parsed.digits = std::string(number.national.view());
        parsed.national = parsed.digits;
      } else if (number.ok) {
        phone::Digits<phone::kMaxNumberDigits> national;
        phone::NationalNumberIn(number.national.view(), home, national);
        parsed.national = std::string(national.view());
      }
      if (parsed.digits.empty()) parsed.national.clear();
    }
    words.push_back(std::move(parsed));
  }
  DropImpliedWords(words, fold);
  return words;
}

std::string FilterStatusText(std::size_t shown, std::size_t total) {
  return std::to_string(shown) + " of " + std::to_string(total) + " contacts";
}

bool ContactMatches(const Person& person, const std::vector<FilterWord>& words, const TextFold& fold,
                    const phone::PhoneRegion& home) {
  for (const FilterWord& word : words) {
    if (!WordMatches(person, word, fold, home)) return false;
  }
  return true;
}

bool ContactFilter::SetText(std::string_view text) {
  if (text == text_) return false;
  text_ = std::string(text);
  std::vector<FilterWord> words = ParseFilterWords(text, fold_, *home_);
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
  for (std::size_t i = 0; i < contacts.size(); ++i) shown_[i] = ContactMatches(contacts[i], words_, fold_, *home_) ? 1 : 0;
}

void ContactFilter::MatchShown() {
  // Typing on narrows the filter: only the contacts shown so far can stay.
  const std::vector<Person>& contacts = document_.contacts();
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    if (shown_[i] != 0 && !ContactMatches(contacts[i], words_, fold_, *home_)) shown_[i] = 0;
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
  const std::vector<Person>& contacts = document_.contacts();
  // The user's own contact is shown whatever it holds: they have just made
  // it. One the sync brought is judged as any other.
  const auto judge = [&](std::size_t index) -> std::uint8_t {
    return !change.bySync || ContactMatches(contacts[index], words_, fold_, *home_) ? 1 : 0;
  };
  switch (change.kind) {
    case ContactsChange::Kind::kAdded:
      shown_.resize(TotalCount(), 0);
      for (std::size_t i = number; number != 0 && i < number + change.count && i <= shown_.size(); ++i) {
        shown_[i - 1] = judge(i - 1);
      }
      break;
    case ContactsChange::Kind::kChanged:
      if (number != 0 && number <= shown_.size()) shown_[number - 1] = judge(number - 1);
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
