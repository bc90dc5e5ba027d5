#include "addressbook/store/contact_file.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace zentalo::addressbook {

namespace {

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::size_t remaining() const { return bytes_.size() - position_; }

  bool ReadUint(std::size_t size, std::uint32_t& value) {
    if (remaining() < size) return false;
    value = 0;
    for (std::size_t i = 0; i < size; ++i) {
      value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes_[position_ + i])) << (8 * i);
    }
    position_ += size;
    return true;
  }

  bool ReadCount(std::uint32_t& count) {
    std::uint32_t shortCount = 0;
    if (!ReadUint(2, shortCount)) return false;
    if (shortCount != 0xFFFF) {
      count = shortCount;
      return true;
    }
    return ReadUint(4, count);
  }

  bool ReadString(std::string_view& text) {
    // Most fields are short: a one-byte length and its text.
    if (position_ < bytes_.size()) {
      const auto shortLength = static_cast<unsigned char>(bytes_[position_]);
      if (shortLength < 0xFF) {
        if (shortLength >= remaining()) return false;
        text = bytes_.substr(position_ + 1, shortLength);
        position_ += 1 + shortLength;
        return true;
      }
    }
    std::uint32_t length = 0;
    if (!ReadUint(1, length)) return false;
    if (length == 0xFF) {
      if (!ReadUint(2, length)) return false;
      if (length == 0xFFFF && !ReadUint(4, length)) return false;
    }
    if (length > remaining()) return false;
    text = bytes_.substr(position_, length);
    position_ += length;
    return true;
  }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
};

char* PutUint(char* out, std::uint32_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) *out++ = static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

std::size_t CountSize(std::size_t count) { return count < 0xFFFF ? 2 : 6; }

std::size_t LengthSize(std::size_t length) {
  return length < 0xFF ? 1 : length < 0xFFFE ? 3 : 7;
}

char* PutLength(char* out, std::uint32_t length) {
  if (length < 0xFF) return PutUint(out, length, 1);
  *out++ = '\xFF';
  if (length < 0xFFFE) return PutUint(out, length, 2);
  out = PutUint(out, 0xFFFF, 2);
  return PutUint(out, length, 4);
}

}  // namespace

ContactFileRead ReadContactFile(std::string_view bytes, std::vector<Person>& contacts) {
  contacts.clear();
  if (bytes.empty()) return ContactFileRead::kComplete;

  Reader reader(bytes);
  std::uint32_t count = 0;
  if (!reader.ReadCount(count)) return ContactFileRead::kDamaged;

  // A record takes at least 29 bytes, so a damaged count can never make us
  // reserve more than the file could hold.
  const std::size_t possible = reader.remaining() / Person::kFieldCount;
  contacts.reserve(count < possible ? count : possible);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::array<std::string_view, Person::kFieldCount> fields{};
    for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
      if (!reader.ReadString(fields[field])) {
        // The record being read keeps the fields it got.
        contacts.emplace_back();
        contacts.back().Assign(fields);
        return ContactFileRead::kDamaged;
      }
    }
    contacts.emplace_back();
    // More text than one record can hold: the file cannot be ours.
    if (!contacts.back().Assign(fields)) return ContactFileRead::kDamaged;
  }
  return ContactFileRead::kComplete;
}

bool WriteContactFile(const std::vector<Person>& contacts, std::string& bytes) {
  constexpr std::size_t kMax = std::numeric_limits<std::uint32_t>::max();
  if (contacts.size() > kMax) return false;
  std::size_t total = CountSize(contacts.size());
  for (const Person& person : contacts) {
    for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
      const std::size_t length = person[field].size();
      if (length > kMax) return false;
      total += LengthSize(length) + length;
    }
  }

  // Sized once and filled through a cursor: a save writes millions of
  // fields.
  bytes.assign(total, '\0');
  char* out = &bytes[0];
  const auto count = static_cast<std::uint32_t>(contacts.size());
  if (count < 0xFFFF) {
    out = PutUint(out, count, 2);
  } else {
    out = PutUint(out, 0xFFFF, 2);
    out = PutUint(out, count, 4);
  }
  for (const Person& person : contacts) {
    for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
      const std::string_view text = person[field];
      out = PutLength(out, static_cast<std::uint32_t>(text.size()));
      if (!text.empty()) std::memcpy(out, text.data(), text.size());
      out += text.size();
    }
  }
  return true;
}

}  // namespace zentalo::addressbook
