#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/store/person.h"

namespace zentalo::addressbook {

// The quick-dial search box's entries: every number of every contact under
// each of up to five spellings of the contact's name, laid out in columns
// for a fixed-pitch font:
//   <name variant, 45 characters><number tag, 7 characters><number as stored>
// and the rule that takes the number back out of the box's edit text. The
// widths are bytes of UTF-8: a name outside ASCII takes fewer characters,
// cut before a character.

inline constexpr std::size_t kNameVariantWidth = 45;
inline constexpr std::size_t kCompanyWidth = 20;
inline constexpr std::size_t kNameVariantCount = 5;

// Cuts to at most `width` bytes before a character, then appends blanks up
// to `width` bytes.
std::string FillTo(std::string_view text, std::size_t width);

// The five name variants of a contact, each filled to 45 characters; an
// empty optional for a variant that is not built:
//   1 "First Middle Last" (Last left out when First and Middle are empty
//     and there is a nickname)
//   2 "Last, First Middle"
//   3 "Nick Last"
//   4 "Last, Nick"
//   5 company (20 characters) " {C} " "Last,First Middle"; only when the
//     company differs from the last name
using NameVariants = std::array<std::optional<std::string>, kNameVariantCount>;
NameVariants BuildNameVariants(const Person& contact);

// The same five variants written into room of their own, without an
// allocation: half a million entries are built at once after an import.
struct NameVariantTexts {
  std::array<std::array<char, kNameVariantWidth>, kNameVariantCount> text;
  std::array<bool, kNameVariantCount> built{};

  std::string_view operator[](std::size_t variant) const {
    return std::string_view(text[variant].data(), text[variant].size());
  }
};
void WriteNameVariants(const Person& contact, NameVariantTexts& variants);

// The number kinds in the order entries are added, with their tags.
struct NumberKind {
  std::string_view tag;  // " [HM]: " ...
  Person::Field field;
};
inline constexpr std::array<NumberKind, 6> kNumberKinds = {{
    {" [HM]: ", Person::HomeMobile},
    {" [HP]: ", Person::HomePhone},
    {" [HF]: ", Person::HomeFax},
    {" [WP]: ", Person::WorkPhone},
    {" [WF]: ", Person::WorkFax},
    {" [WM]: ", Person::WorkMobile},
}};

struct SearchEntry {
  std::string text;
  std::uint32_t contactIndex = 0;  // position in the contact array, from 0

  bool operator==(const SearchEntry& other) const {
    return text == other.text && contactIndex == other.contactIndex;
  }
};

// One contact's entries: for each number kind in order whose field is not
// empty, one entry per built variant in the order 1 to 5. A contact without
// numbers, or without any name and company, has none.
void AppendSearchEntries(const Person& contact, std::uint32_t contactIndex, std::vector<SearchEntry>& entries);

// The same entries in the same order, each handed to `add(variant, tag,
// number)` in its three parts: for callers that pack the texts themselves.
template <class Add>
void ForEachSearchEntry(const Person& contact, Add&& add) {
  bool anyNumber = false;
  for (const NumberKind& kind : kNumberKinds) anyNumber = anyNumber || !contact[kind.field].empty();
  if (!anyNumber) return;
  NameVariantTexts variants;
  WriteNameVariants(contact, variants);
  for (const NumberKind& kind : kNumberKinds) {
    const std::string_view number = contact[kind.field];
    if (number.empty()) continue;
    for (std::size_t variant = 0; variant < kNameVariantCount; ++variant) {
      if (variants.built[variant]) add(variants[variant], kind.tag, number);
    }
  }
}

// Every contact's entries, contacts in array order.
std::vector<SearchEntry> BuildSearchEntries(const std::vector<Person>& contacts);

// The edit field is read into a 255-byte buffer: 254 characters.
inline constexpr std::size_t kMaxEditTextLength = 254;

// The number of an edit text showing a chosen entry: the text from three
// characters after the first "]:" (the "]:" and the blank after it are
// skipped) to the end. Nothing when there is no "]:", when it stands at the
// very start, or when the text is longer than 254 characters: the read
// would cut the number, and a cut number calls somebody else.
std::optional<std::string> NumberFromEditText(std::string_view editText);

// "DIAL <number>", refused rather than cut when it does not fit the 512-byte
// command buffer, or when the number holds a NUL byte (the text would end
// there): a cut number calls somebody else.
std::optional<std::string> BuildDialCommandText(std::string_view number);

}  // namespace zentalo::addressbook
