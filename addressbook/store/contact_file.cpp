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

  // `text` views the string's bytes; `wide` tells that they are UTF-16LE
  // code units.
  bool ReadString(std::string_view& text, bool& wide) {
    wide = false;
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
    if (!ReadLength(length, wide)) return false;
    std::uint32_t size = length;
    if (wide) {
      if (length > remaining() / 2) return false;
      size = length * 2;
    }
    if (size > remaining()) return false;
    text = bytes_.substr(position_, size);
    position_ += size;
    return true;
  }

 private:
  // 1, 3 or 7 bytes; a 3-byte form of 0xFFFE marks a wide string, whose
  // count follows in the same forms.
  bool ReadLength(std::uint32_t& length, bool& wide) {
    if (!ReadUint(1, length)) return false;
    if (length < 0xFF) return true;
    if (!ReadUint(2, length)) return false;
    if (length == 0xFFFE && !wide) {
      wide = true;
      return ReadLength(length, wide);
    }
    return length != 0xFFFF || ReadUint(4, length);
  }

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

ContactFileRead ReadContactFile(std::string_view bytes, std::vector<Person>& contacts, const WideFieldText& wide) {
  contacts.clear();
  if (bytes.empty()) return ContactFileRead::kComplete;

  Reader reader(bytes);
  std::uint32_t count = 0;
  if (!reader.ReadCount(count)) return ContactFileRead::kDamaged;

  // A record takes at least 29 bytes, so a damaged count can never make us
  // reserve more than the file could hold.
  const std::size_t possible = reader.remaining() / Person::kFieldCount;
  contacts.reserve(count < possible ? count : possible);
  // The text of a record's wide strings, converted: rare, so kept apart
  // from the fields that view the file's bytes.
  std::array<std::string, Person::kFieldCount> converted;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::array<std::string_view, Person::kFieldCount> fields{};
    for (std::size_t field = 0; field < Person::kFieldCount; ++field) {
      bool isWide = false;
      if (!reader.ReadString(fields[field], isWide)) {
        // The record being read keeps the fields it got.
        contacts.emplace_back();
        contacts.back().Assign(fields);
        return ContactFileRead::kDamaged;
      }
      if (isWide) {
        converted[field].clear();
        wide.Append(fields[field], converted[field]);
        fields[field] = converted[field];
      }
    }
    contacts.emplace_back();
    // More text than one record can hold: the file cannot be ours.
    if (!contacts.back().Assign(fields)) return ContactFileRead::kDamaged;
  }
  return ContactFileRead::kComplete;
}

const WideFieldText& AsciiWideFieldText() {
  class Ascii final : public WideFieldText {
   public:
    void Append(std::string_view utf16le, std::string& text) const override {
      for (std::size_t i = 0; i + 1 < utf16le.size(); i += 2) {
        const unsigned unit = static_cast<unsigned char>(utf16le[i]) | static_cast<unsigned char>(utf16le[i + 1]) << 8;
        text.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
      }
    }
  };
  static const Ascii ascii;
  return ascii;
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
