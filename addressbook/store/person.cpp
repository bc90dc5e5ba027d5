#include "addressbook/store/person.h"

#include <cassert>
#include <cstring>

namespace zentalo::addressbook {

void Person::Clear() {
  text_.clear();
  ends_.fill(0);
}

std::string_view Person::operator[](std::size_t index) const {
  assert(index < kFieldCount);
  const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  return std::string_view(text_.data() + begin, ends_[index] - begin);
}

bool Person::Set(std::size_t index, std::string_view text) {
  assert(index < kFieldCount);
  const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  const std::size_t oldLength = ends_[index] - begin;
  const std::size_t rest = text_.size() - oldLength;
  if (text.size() > kMaxTextSize - rest) return false;
  text_.replace(begin, oldLength, text.data(), text.size());
  for (std::size_t i = index; i < kFieldCount; ++i) {
    ends_[i] = static_cast<std::uint32_t>(ends_[i] - oldLength + text.size());
  }
  return true;
}

bool Person::Assign(const std::array<std::string_view, kFieldCount>& fields) {
  std::size_t total = 0;
  for (std::string_view field : fields) {
    if (field.size() > kMaxTextSize - total) return false;
    total += field.size();
  }
  // One sizing of the buffer, then plain copies: a load assigns millions of
  // fields, and appending them one by one costs more than the parse.
  text_.resize(total);
  std::size_t end = 0;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    if (!fields[i].empty()) std::memcpy(&text_[end], fields[i].data(), fields[i].size());
    end += fields[i].size();
    ends_[i] = static_cast<std::uint32_t>(end);
  }
  return true;
}

const char* FieldName(std::size_t index) {
  static const char* const kNames[Person::kFieldCount] = {
      "FirstName",   "LastName",    "MiddleName",  "DisplayName", "Nickname",    "Email",
      "HomeStreet",  "HomeCity",    "HomeZip",     "HomeState",   "HomeCountry", "HomePhone",
      "HomeFax",     "HomeMobile",  "HomeWebPage", "WorkStreet",  "WorkCity",    "WorkZip",
      "WorkState",   "WorkCountry", "WorkWebPage", "WorkPhone",   "WorkFax",     "WorkMobile",
      "WorkCompany", "WorkJobTitle", "WorkDept",   "WorkOffice",  "Notes",
  };
  return index < Person::kFieldCount ? kNames[index] : "";
}

}  // namespace zentalo::addressbook
