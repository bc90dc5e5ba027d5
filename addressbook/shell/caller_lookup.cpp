#include "addressbook/shell/caller_lookup.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "addressbook/contacts/number_match.h"
#include "common/command_text.h"
#include "common/protocol/caller_name_line.h"
#include "common/protocol/verbs.h"

namespace zentalo::addressbook {

namespace {

bool IsRemovedFromNumbers(char c) { return c == ' ' || c == '+' || c == '(' || c == ')' || c == '-'; }

// Appends `field` in match form to `out`; returns how many bytes it added.
std::size_t AppendStoredNumber(std::string_view field, std::string& out) {
  const std::size_t begin = out.size();
  for (char c : field) {
    if (!IsRemovedFromNumbers(c)) out.push_back(c);
  }
  const std::string_view appended(out.data() + begin, out.size() - begin);
  out.erase(begin, appended.size() - WithoutCountryCodeOne(appended).size());
  return out.size() - begin;
}

// Pieces of numbers are told apart by their digits; every other character
// is one class. Two different characters of that class look alike to the
// index, and the comparison of the whole pattern tells them apart.
constexpr std::size_t kClasses = 11;
static_assert(CallerNameIndex::kGrams == kClasses * kClasses * kClasses * kClasses, "four characters a piece");
struct ClassTable {
  unsigned char of[256];
};
const ClassTable& Classes() {
  static const ClassTable table = [] {
    ClassTable t{};
    for (unsigned char& c : t.of) c = 10;
    for (int d = 0; d < 10; ++d) t.of['0' + d] = static_cast<unsigned char>(d);
    return t;
  }();
  return table;
}

}  // namespace

std::string NormaliseNumber(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (!IsRemovedFromNumbers(c)) out.push_back(c);
  }
  return out;
}

std::string IncomingCallerNumber(std::string_view commandText) {
  return NormaliseNumber(zentalo::RemoveEvery(commandText, zentalo::protocol::verb::kLookupCallerName));
}

std::string StoredNumberForMatch(std::string_view field) {
  std::string out;
  AppendStoredNumber(field, out);
  return out;
}

bool StoredNumberMatches(std::string_view field, std::string_view incomingNumber) {
  const std::string stored = StoredNumberForMatch(field);
  return !stored.empty() && stored.find(WithoutCountryCodeOne(incomingNumber)) != std::string::npos;
}

std::string CallerName(const Person& contact) {
  std::string name;
  if (!contact[Person::FirstName].empty()) name.append(contact[Person::FirstName]).push_back(' ');
  if (!contact[Person::MiddleName].empty()) name.append(contact[Person::MiddleName]).push_back(' ');
  name.append(contact[Person::LastName]);
  return name;
}

void CallerNameIndex::Rebuild(const std::vector<Person>& contacts) {
  numbers_.clear();
  starts_.clear();
  owners_.clear();
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    const std::size_t start = numbers_.size();
    for (std::size_t field : kCallerNumberFields) {
      // An empty number matches nothing: it is not kept.
      if (AppendStoredNumber(contacts[i][field], numbers_) > 0) numbers_.push_back('\0');
    }
    if (numbers_.size() > start) {
      starts_.push_back(start);
      owners_.push_back(i);
    }
  }
  IndexGrams();
  contactCount_ = contacts.size();
  built_ = true;
}

std::size_t CallerNameIndex::Find(const std::vector<Person>& contacts, std::string_view incomingNumber) {
  if (!built_ || contactCount_ != contacts.size()) Rebuild(contacts);
  // The same rule as the stored numbers had: "15550100100" is found in
  // "555-010-0100" as well as in "1-555-010-0100".
  incomingNumber = WithoutCountryCodeOne(incomingNumber);
  if (incomingNumber.empty()) return kNoContact;
  // The numbers lie in contact order, so the first hit is the first
  // matching contact in array order.
  const std::size_t at = FindFirst(incomingNumber);
  if (at == std::string::npos) return kNoContact;
  const auto owner = std::upper_bound(starts_.begin(), starts_.end(), at) - 1;
  return owners_[static_cast<std::size_t>(owner - starts_.begin())];
}

std::size_t CallerNameIndex::GramOf(const char* at) {
  const ClassTable& classes = Classes();
  std::size_t gram = 0;
  for (std::size_t i = 0; i < kGram; ++i) gram = gram * kClasses + classes.of[static_cast<unsigned char>(at[i])];
  return gram;
}

void CallerNameIndex::IndexGrams() {
  gramStarts_.clear();
  gramPositions_.clear();
  // Positions are kept in 32 bits; beyond that the search reads the
  // numbers straight through.
  if (numbers_.size() < kGram || numbers_.size() > 0xFFFFFFFFu) return;
  const ClassTable& classes = Classes();
  constexpr std::size_t kTopWeight = kClasses * kClasses * kClasses;
  constexpr std::uint16_t kSpans = 0xFFFF;
  static_assert(kGrams < kSpans, "pieces fit 16 bits");

  // Each place's piece, rolled along; a piece with a NUL spans two numbers
  // and can be no part of a match.
  const std::size_t places = numbers_.size() - kGram + 1;
  std::vector<std::uint16_t> pieces(places);
  std::size_t gram = 0;
  std::size_t lastNul = static_cast<std::size_t>(-1);
  for (std::size_t i = 0; i < numbers_.size(); ++i) {
    const auto c = static_cast<unsigned char>(numbers_[i]);
    if (c == 0) lastNul = i;
    if (i >= kGram) gram -= classes.of[static_cast<unsigned char>(numbers_[i - kGram])] * kTopWeight;
    gram = gram * kClasses + classes.of[c];
    if (i + 1 >= kGram) {
      const std::size_t at = i + 1 - kGram;
      pieces[at] = lastNul != static_cast<std::size_t>(-1) && lastNul >= at ? kSpans
                                                                            : static_cast<std::uint16_t>(gram);
    }
  }
  gramStarts_.assign(kGrams + 1, 0);
  for (std::uint16_t piece : pieces) {
    if (piece != kSpans) ++gramStarts_[piece + 1u];
  }
  for (std::size_t g = 0; g < kGrams; ++g) gramStarts_[g + 1] += gramStarts_[g];
  gramPositions_.resize(gramStarts_[kGrams]);
  std::vector<std::uint32_t> next(gramStarts_.begin(), gramStarts_.end() - 1);
  for (std::size_t at = 0; at < places; ++at) {
    if (pieces[at] != kSpans) gramPositions_[next[pieces[at]]++] = static_cast<std::uint32_t>(at);
  }
}

std::size_t CallerNameIndex::FindFirst(std::string_view pattern) const {
  const std::size_t m = pattern.size();
  if (m < kGram || gramStarts_.empty()) return std::string_view(numbers_).find(pattern);
  // Every occurrence holds each of the pattern's pieces at its offset, so
  // the places of its rarest piece, in rising order, are the candidates,
  // and the first that holds the whole pattern is the leftmost occurrence.
  std::size_t offset = 0;
  std::size_t gram = GramOf(pattern.data());
  for (std::size_t o = 1; o + kGram <= m; ++o) {
    const std::size_t g = GramOf(pattern.data() + o);
    if (gramStarts_[g + 1] - gramStarts_[g] < gramStarts_[gram + 1] - gramStarts_[gram]) {
      gram = g;
      offset = o;
    }
  }
  for (std::size_t i = gramStarts_[gram]; i < gramStarts_[gram + 1]; ++i) {
    const std::size_t at = gramPositions_[i];
    if (at < offset) continue;
    const std::size_t start = at - offset;
    if (start + m <= numbers_.size() && std::memcmp(numbers_.data() + start, pattern.data(), m) == 0) return start;
  }
  return std::string::npos;
}

std::string SocketStartFailLogLine(int error) { return "DLLSocketWSAFail" + std::to_string(error); }

std::string SocketOpenFailLogLine(int error) { return "DLLSocketAllocFail" + std::to_string(error); }

bool BuildCallerNameDatagram(std::string_view number, std::string_view callerName, const zentalo::CodePage& codePage,
                             CallerNameDatagram& datagram) {
  const std::size_t prefix = sizeof kAnnouncementPrefix - 1;
  const std::size_t maxText = datagram.size() - 1;  // one zero at least ends the text
  if (callerName.empty() || prefix + number.size() + 1 + 1 > maxText) return false;
  std::string name;
  codePage.AppendLossy(callerName, name, maxText - prefix - number.size() - 1);
  if (name.empty()) return false;
  datagram.fill('\0');
  char* out = datagram.data();
  std::memcpy(out, kAnnouncementPrefix, prefix);
  out += prefix;
  std::memcpy(out, number.data(), number.size());
  out += number.size();
  *out++ = ' ';
  std::memcpy(out, name.data(), name.size());
  return true;
}

bool IsLookupCallerNameCommand(std::string_view commandText) {
  return zentalo::CommandVerb(commandText) == zentalo::protocol::verb::kLookupCallerName;
}

void LookUpCallerName(std::string_view commandText, const std::vector<Person>& contacts,
                      const zentalo::CodePage& codePage, CallerNameIndex& index,
                      CallerLookupActions& actions) {
  const std::string number = IncomingCallerNumber(commandText);
  if (number.empty()) return;
  const std::size_t found = index.Find(contacts, number);
  const std::string name = found == CallerNameIndex::kNoContact ? std::string() : CallerName(contacts[found]);
  if (name.empty()) {
    actions.Log(zentalo::protocol::kCallerNameNotFoundLine);
    return;
  }
  actions.Log(zentalo::protocol::CallerNameFoundLine(name));
  CallerNameDatagram datagram;
  if (BuildCallerNameDatagram(number, name, codePage, datagram)) actions.Announce(datagram);
}

}  // namespace zentalo::addressbook
