#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "addressbook/shell/collated_order.h"

namespace zentalo::testing {

using addressbook::kLevelSeparator;
using addressbook::PrimaryTables;

// A small collation of its own over UTF-8, as a system's would be: the
// primary level ignores case and accents and weighs every script apart
// (Latin, then Cyrillic, then the rest by code point), hyphens and
// apostrophes have no primary weight; the second level tells accents
// apart, the third where a hyphen stood. A combining acute accent marks
// the character before it, but after a blank the two are weighed as one
// spacing accent: a key that is not its pieces' keys put together.
class FakeCollation : public addressbook::SortKeySource {
 public:
  void AppendSortKey(std::string_view text, std::string& key) const override {
    ++calls;
    std::string accents;
    std::string hyphens;
    bool afterBlank = false;
    for (std::size_t i = 0; i < text.size();) {
      char32_t c = static_cast<unsigned char>(text[i]);
      std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      if (length > 1) c &= 0x3F >> (length - 1);
      for (std::size_t k = 1; k < length && i + k < text.size(); ++k) c = c << 6 | (text[i + k] & 0x3F);
      i += length;
      if (c == kCombiningAcute) {
        if (afterBlank) {
          key[key.size() - 1] = '`';  // the blank's weight becomes the accent's
        } else if (!accents.empty()) {
          accents.back() = 'e';
        }
        afterBlank = false;
        continue;
      }
      afterBlank = c == ' ';
      if (c == '-' || c == '\'') {
        hyphens += static_cast<char>(2 + i);
        continue;
      }
      char accent = 'a';
      for (const auto& [accented, plain, mark] : kAccented) {
        if (c == accented) {
          c = plain;
          accent = mark;
        }
      }
      AppendPrimary(c, key);
      accents += accent;
    }
    key += kLevelSeparator;
    key += accents;
    key += kLevelSeparator;
    key += hyphens;
  }

  // The tables for ASCII, as the address book makes them from the system.
  PrimaryTables Tables() const {
    std::array<std::string, 256> raw;
    std::array<std::string, 256> ranked;
    for (char32_t c = 1; c < 0x80; ++c) {
      if (c != '-' && c != '\'') AppendPrimary(c, raw[c]);
      // Each two-byte weight as one byte that orders as it does.
      if (!raw[c].empty()) ranked[c] = std::string(1, static_cast<char>(raw[c][0] == 0x10 ? 0x80 + raw[c][1] : raw[c][1]));
    }
    PrimaryTables tables;
    EXPECT_TRUE(tables.raw.Assign(raw));
    EXPECT_TRUE(tables.ranked.Assign(ranked));
    return tables;
  }

  // How many keys were asked for.
  mutable int calls = 0;

 private:
  static constexpr char32_t kCombiningAcute = 0x301;
  struct Accented {
    char32_t accented;
    char32_t plain;
    char mark;
  };
  static constexpr Accented kAccented[] = {{0xC9, 'e', 'b'}, {0xE9, 'e', 'b'}, {0xEB, 'e', 'c'},
                                           {0x141, 'l', 'd'}, {0x142, 'l', 'd'}, {0x401, 0x415, 'c'}};

  static void AppendPrimary(char32_t c, std::string& key) {
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (c >= 0x410 && c <= 0x42F) c += 0x20;
    if (c < 0x80) {
      key += static_cast<char>(c >= 'a' && c <= 'z' ? 0x10 : 0x08);
      key += static_cast<char>(c);
    } else if (c >= 0x400 && c <= 0x4FF) {
      key += '\x20';
      key += static_cast<char>(0x10 + (c & 0xFF));
    } else {
      key += '\x30';
      for (int shift = 18; shift >= 0; shift -= 6) key += static_cast<char>(0x40 + (c >> shift & 0x3F));
    }
  }
};

}  // namespace zentalo::testing
