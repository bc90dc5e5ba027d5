#include "addressbook/shell/caller_lookup.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/command_text.h"
#include "common/protocol/caller_name_line.h"
#include "common/protocol/verbs.h"

namespace zentalo::addressbook {

namespace {

bool IsRemovedFromNumbers(char c) { return c == ' ' || c == '+' || c == '(' || c == ')' || c == '-'; }

}  // namespace

std::string NormaliseNumber(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (!IsRemovedFromNumbers(c)) out.push_back(c);
  }
  return out;
}

std::string IncomingCallerText(std::string_view commandText) {
  return zentalo::RemoveEvery(commandText, zentalo::protocol::verb::kLookupCallerName);
}

std::string IncomingCallerNumber(std::string_view commandText) {
  return NormaliseNumber(IncomingCallerText(commandText));
}

std::string CallerName(const Person& contact) {
  std::string name;
  if (!contact[Person::FirstName].empty()) name.append(contact[Person::FirstName]).push_back(' ');
  if (!contact[Person::MiddleName].empty()) name.append(contact[Person::MiddleName]).push_back(' ');
  name.append(contact[Person::LastName]);
  return name;
}

void CallerNameIndex::Rebuild(const std::vector<Person>& contacts) {
  constexpr std::uint32_t kBuckets = 1u << kBucketBits;
  std::vector<Entry> read;
  read.reserve(contacts.size() * 2);
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    for (std::uint32_t f = 0; f < kCallerNumberFields.size(); ++f) {
      const std::string_view field = contacts[i][kCallerNumberFields[f]];
      if (field.empty()) continue;
      const std::uint32_t key = phone::MatchKeyOf(phone::ReadPhoneNumber(field, *home_));
      if (key != phone::kNoMatchKey) read.push_back({key, static_cast<std::uint32_t>(i), f});
    }
  }
  // Placed by bucket, keeping contact order within each.
  bucketStarts_.assign(kBuckets + 1, 0);
  for (const Entry& e : read) ++bucketStarts_[(e.key & (kBuckets - 1)) + 1];
  for (std::uint32_t b = 0; b < kBuckets; ++b) bucketStarts_[b + 1] += bucketStarts_[b];
  entries_.resize(read.size());
  std::vector<std::uint32_t> next(bucketStarts_.begin(), bucketStarts_.end() - 1);
  for (const Entry& e : read) entries_[next[e.key & (kBuckets - 1)]++] = e;
  contactCount_ = contacts.size();
  built_ = true;
}

std::size_t CallerNameIndex::Find(const std::vector<Person>& contacts, std::string_view incomingText) {
  if (!built_ || contactCount_ != contacts.size()) Rebuild(contacts);
  const phone::PhoneNumber incoming = phone::ReadPhoneNumber(incomingText, *home_);
  const std::uint32_t key = phone::MatchKeyOf(incoming);
  if (key == phone::kNoMatchKey) return kNoContact;
  const std::uint32_t bucket = key & ((1u << kBucketBits) - 1);
  std::size_t found = kNoContact;
  phone::NumberMatch best = phone::NumberMatch::kNone;
  for (std::uint32_t i = bucketStarts_[bucket]; i < bucketStarts_[bucket + 1]; ++i) {
    const Entry& e = entries_[i];
    if (e.key != key) continue;
    // Entries lie in contact order: a later one wins only by a better level.
    const phone::PhoneNumber stored = phone::ReadPhoneNumber(contacts[e.contact][kCallerNumberFields[e.field]], *home_);
    const phone::NumberMatch level = phone::MatchNumbers(incoming, stored, *home_);
    if (level > best) {
      best = level;
      found = e.contact;
      if (best == phone::NumberMatch::kExact) break;
    }
  }
  return found;
}

std::size_t CallerNameIndex::MemoryBytes() const {
  return bucketStarts_.capacity() * sizeof(std::uint32_t) + entries_.capacity() * sizeof(Entry);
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
  const std::string text = IncomingCallerText(commandText);
  const std::string number = NormaliseNumber(text);
  if (number.empty()) return;
  const std::size_t found = index.Find(contacts, text);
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
