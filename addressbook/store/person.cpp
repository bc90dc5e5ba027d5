#include "addressbook/store/person.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace zentalo::addressbook {

void Person::Clear() {
  shared_.reset();
  sharedText_ = nullptr;
  text_.clear();
  ends_.fill(0);
}

void Person::OwnText() {
  if (shared_ == nullptr) return;
  text_.assign(sharedText_, ends_[kFieldCount - 1]);
  shared_.reset();
  sharedText_ = nullptr;
}

bool Person::Set(std::size_t index, std::string_view text) {
  assert(index < kFieldCount);
  const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
  const std::size_t oldLength = ends_[index] - begin;
  const std::size_t rest = ends_[kFieldCount - 1] - oldLength;
  if (text.size() > kMaxTextSize - rest) return false;
  OwnText();
  text_.replace(begin, oldLength, text.data(), text.size());
  for (std::size_t i = index; i < kFieldCount; ++i) {
    ends_[i] = static_cast<std::uint32_t>(ends_[i] - oldLength + text.size());
  }
  return true;
}

bool Person::PlanEnds(const std::array<std::string_view, kFieldCount>& fields, std::size_t& total) {
  total = 0;
  for (std::string_view field : fields) {
    if (field.size() > kMaxTextSize - total) return false;
    total += field.size();
  }
  return true;
}

void Person::CopyFields(const std::array<std::string_view, kFieldCount>& fields, char* out) {
  for (std::string_view field : fields) {
    if (!field.empty()) std::memcpy(out, field.data(), field.size());
    out += field.size();
  }
}

bool Person::Assign(const std::array<std::string_view, kFieldCount>& fields) {
  std::size_t total = 0;
  if (!PlanEnds(fields, total)) return false;
  // One sizing of the buffer, then plain copies: a load assigns millions of
  // fields, and appending them one by one costs more than the parse. The
  // fields may view this record's own text, so they are copied before the
  // old text goes.
  std::string text(total, '\0');
  if (total != 0) CopyFields(fields, &text[0]);
  text_.swap(text);
  shared_.reset();
  sharedText_ = nullptr;
  std::size_t end = 0;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    end += fields[i].size();
    ends_[i] = static_cast<std::uint32_t>(end);
  }
  return true;
}

bool Person::Assign(const std::array<std::string_view, kFieldCount>& fields, PersonTextBlocks& blocks) {
  std::size_t total = 0;
  if (!PlanEnds(fields, total)) return false;
  std::shared_ptr<const char[]> owner;
  char* out = blocks.Allocate(total, owner);
  CopyFields(fields, out);
  shared_ = std::move(owner);
  sharedText_ = out;
  text_.clear();
  text_.shrink_to_fit();
  std::size_t end = 0;
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    end += fields[i].size();
    ends_[i] = static_cast<std::uint32_t>(end);
  }
  return true;
}

char* PersonTextBlocks::Allocate(std::size_t size, std::shared_ptr<const char[]>& owner) {
  if (block_ == nullptr || size > size_ - used_) {
    // A record larger than a block gets a block of its own size.
    size_ = std::max(size, std::min(expected_, kBlockSize));
    block_.reset(new char[size_]);
    used_ = 0;
  }
  char* room = block_.get() + used_;
  used_ += size;
  owner = block_;
  return room;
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
