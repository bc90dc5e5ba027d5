#include "addressbook/shell/caller_lookup.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "common/command_text.h"
#include "common/verbs.h"

namespace {

bool IsRemovedFromNumbers(char c) { return c == ' ' || c == '+' || c == '(' || c == ')' || c == '-'; }

// Appends `field` in match form to `out`; returns how many bytes it added.
std::size_t AppendStoredNumber(std::string_view field, std::string& out) {
  const std::size_t begin = out.size();
  for (char c : field) {
    if (!IsRemovedFromNumbers(c)) out.push_back(c);
  }
  if (out.size() - begin == 11 && out[begin] == '1') out.erase(begin, 1);
  return out.size() - begin;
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
  return NormaliseNumber(zentalo::RemoveEvery(commandText, zentalo::verb::kLookupCallerName));
}

std::string StoredNumberForMatch(std::string_view field) {
  std::string out;
  AppendStoredNumber(field, out);
  return out;
}

bool StoredNumberMatches(std::string_view field, std::string_view incomingNumber) {
  const std::string stored = StoredNumberForMatch(field);
  return !stored.empty() && stored.find(incomingNumber) != std::string::npos;
}

std::string CallerName(const CPerson& contact) {
  std::string name;
  if (!contact[CPerson::FirstName].empty()) name.append(contact[CPerson::FirstName]).push_back(' ');
  if (!contact[CPerson::MiddleName].empty()) name.append(contact[CPerson::MiddleName]).push_back(' ');
  name.append(contact[CPerson::LastName]);
  return name;
}

void CallerNameIndex::Rebuild(const std::vector<CPerson>& contacts) {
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
  contactCount_ = contacts.size();
  built_ = true;
}

std::size_t CallerNameIndex::Find(const std::vector<CPerson>& contacts, std::uint64_t contactsGeneration,
                                  std::string_view incomingNumber) {
  if (!built_ || generation_ != contactsGeneration || contactCount_ != contacts.size()) {
    Rebuild(contacts);
    generation_ = contactsGeneration;
  }
  if (incomingNumber.empty()) return kNoContact;
  // The numbers lie in contact order, so the first hit is the first
  // matching contact in array order.
  const std::boyer_moore_horspool_searcher searcher(incomingNumber.begin(), incomingNumber.end());
  const auto hit = std::search(numbers_.begin(), numbers_.end(), searcher);
  if (hit == numbers_.end()) return kNoContact;
  const std::size_t at = static_cast<std::size_t>(hit - numbers_.begin());
  const auto owner = std::upper_bound(starts_.begin(), starts_.end(), at) - 1;
  return owners_[static_cast<std::size_t>(owner - starts_.begin())];
}

std::string CallerNameFoundLogLine(std::string_view callerName) {
  std::string line = std::string(kCallerNameFoundPrefix) + " ";
  const std::size_t room = kCallerNameBufferSize - 1 - line.size();
  line.append(callerName.substr(0, room));
  return line;
}

std::string SocketStartFailLogLine(int error) { return "DLLSocketWSAFail" + std::to_string(error); }

std::string SocketOpenFailLogLine(int error) { return "DLLSocketAllocFail" + std::to_string(error); }

bool BuildCallerNameDatagram(std::string_view number, std::string_view callerName, CallerNameDatagram& datagram) {
  const std::size_t prefix = sizeof kAnnouncementPrefix - 1;
  const std::size_t maxText = datagram.size() - 1;  // one zero at least ends the text
  if (callerName.empty() || prefix + number.size() + 1 + 1 > maxText) return false;
  const std::string_view name = callerName.substr(0, maxText - prefix - number.size() - 1);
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
  return zentalo::CommandVerb(commandText) == zentalo::verb::kLookupCallerName;
}

void LookUpCallerName(std::string_view commandText, const std::vector<CPerson>& contacts,
                      std::uint64_t contactsGeneration, CallerNameIndex& index, CallerLookupActions& actions) {
  const std::string number = IncomingCallerNumber(commandText);
  if (number.empty()) return;
  const std::size_t found = index.Find(contacts, contactsGeneration, number);
  const std::string name = found == CallerNameIndex::kNoContact ? std::string() : CallerName(contacts[found]);
  if (name.empty()) {
    actions.Log(kCallerNameNotFoundLogLine);
    return;
  }
  actions.Log(CallerNameFoundLogLine(name));
  CallerNameDatagram datagram;
  if (BuildCallerNameDatagram(number, name, datagram)) actions.Announce(datagram);
}
