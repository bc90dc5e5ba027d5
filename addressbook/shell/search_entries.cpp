/*
 * Lays out a contact's names as fixed-width texts for search entries, and turns the edit text of a
 * chosen entry back into a dial command. WriteNameVariants fills up to five texts through
 * VariantWriter, which does the cutting and padding; BuildNameVariants copies the built ones into
 * strings, and AppendSearchEntries joins them with tag and number. On the way back,
 * NumberFromEditText finds the number by the "]:" in the tag, and BuildDialCommandText makes the
 * command from a number.
 */
#include "addressbook/shell/search_entries.h"

#include "common/command_text.h"
#include "common/protocol/verbs.h"
#include "common/utf8.h"

namespace zentalo::addressbook {

namespace {

// Writes one variant into its 45 bytes. A text that does not fit is cut
// before a character, never between the bytes of one (a name in another
// script must stay text the box can show), and nothing after the cut is
// written.
class VariantWriter {
 public:
  explicit VariantWriter(std::array<char, kNameVariantWidth>& room) : room_(room) {}

  VariantWriter& Append(std::string_view text) {
    // After a cut, later parts are dropped even if they would fit: a cut before a wide character
    // can leave a byte or two free, and a following blank or comma must not land there.
    if (cut_) return *this;
    const std::string_view kept = Utf8Prefix(text, room_.size() - size_);
    for (const char c : kept) room_[size_++] = c;
    cut_ = kept.size() < text.size();
    return *this;
  }
  VariantWriter& AppendBlanks(std::size_t count) {
    for (; count > 0; --count) Append(" ");
    return *this;
  }
  // A text whose first character did not fit still counts as written, hence the test of cut_
  // beside size_.
  bool empty() const { return size_ == 0 && !cut_; }
  // Blanks to the full width.
  void Fill() {
    for (std::size_t at = size_; at < room_.size(); ++at) room_[at] = ' ';
  }
  // As Fill, but a cut text ends with a full stop within the width (after
  // its first 44 characters when they are ASCII).
  void Abbreviate() {
    if (cut_) {
      // Makes room for the full stop: 45 ASCII bytes shrink to 44 and the stop takes the last
      // place. A text that already ended at 44 bytes or fewer, before a wider character, loses
      // nothing more.
      size_ = Utf8Prefix(std::string_view(room_.data(), size_), room_.size() - 1).size();
      room_[size_++] = '.';
    }
    Fill();
  }

 private:
  std::array<char, kNameVariantWidth>& room_;
  std::size_t size_ = 0;
  bool cut_ = false;
};

void WriteCompanyVariant(const Person& contact, VariantWriter& text) {
  const std::string_view first = contact[Person::FirstName];
  const std::string_view middle = contact[Person::MiddleName];
  const std::string_view last = contact[Person::LastName];
  const std::string_view nick = contact[Person::Nickname];
  const std::string_view company = contact[Person::WorkCompany];
  // The company in 20 characters, a full stop where it was cut.
  if (company.size() > kCompanyWidth) {
    // The column stays 20 bytes wide whatever the cut: 25 ASCII characters give 19, a stop and no
    // blanks, while a two-byte character across the limit gives 18, a stop and one blank.
    const std::string_view kept = Utf8Prefix(company, kCompanyWidth - 1);
    text.Append(kept).Append(".").AppendBlanks(kCompanyWidth - 1 - kept.size());
  } else {
    text.Append(company).AppendBlanks(kCompanyWidth - company.size());
  }
  if (!first.empty() || !middle.empty() || !last.empty() || !nick.empty()) {
    text.Append(" {C} ");
    // $NA fills the place of a missing last name, and of the rest when first, middle and nickname
    // are all empty: a contact with only the last name Smith gives "Smith, $NA". The nickname
    // appears only when first and middle are both empty.
    if (!last.empty()) {
      text.Append(last).Append(",");
    } else {
      text.Append("$NA,");
    }
    // No blank between the comma and a first name here.
    if (!first.empty()) {
      text.Append(first);
      if (!middle.empty()) text.Append(" ").Append(middle);
    } else if (!middle.empty()) {
      text.Append(" ").Append(middle);
    } else if (!nick.empty()) {
      text.Append(" ").Append(nick);
    } else {
      text.Append(" $NA");
    }
  }
  text.Abbreviate();
}

}  // namespace

std::string FillTo(std::string_view text, std::size_t width) {
  std::string filled(Utf8Prefix(text, width));
  // The prefix is at most width bytes long, so resize only adds blanks here and cannot split a
  // character.
  filled.resize(width, ' ');
  return filled;
}

void WriteNameVariants(const Person& contact, NameVariantTexts& variants) {
  const std::string_view first = contact[Person::FirstName];
  const std::string_view middle = contact[Person::MiddleName];
  const std::string_view last = contact[Person::LastName];
  const std::string_view nick = contact[Person::Nickname];
  const std::string_view company = contact[Person::WorkCompany];
  // The room may be used again for another contact. The text of a variant that is not built is
  // left untouched, so built must be checked before reading it.
  variants.built = {};

  VariantWriter full(variants.text[0]);
  // The blank after each part needs no trimming, since Fill pads with blanks anyway.
  if (!first.empty()) full.Append(first).Append(" ");
  if (!middle.empty()) full.Append(middle).Append(" ");
  // A last name on its own is written only when there is no nickname; with one, variants 3 and 4
  // already show the last name.
  if (!last.empty() && (!full.empty() || nick.empty())) full.Append(last);
  if (!full.empty()) {
    full.Fill();
    variants.built[0] = true;
  }

  if (!last.empty() && (!first.empty() || !middle.empty())) {
    VariantWriter text(variants.text[1]);
    text.Append(last).Append(",");
    if (!first.empty()) text.Append(" ").Append(first);
    if (!middle.empty()) text.Append(" ").Append(middle);
    text.Fill();
    variants.built[1] = true;
  }

  if (!nick.empty()) {
    VariantWriter text(variants.text[2]);
    text.Append(nick);
    if (!last.empty()) text.Append(" ").Append(last);
    text.Fill();
    variants.built[2] = true;
  }

  if (!last.empty() && !nick.empty()) {
    VariantWriter text(variants.text[3]);
    text.Append(last).Append(", ").Append(nick);
    text.Fill();
    variants.built[3] = true;
  }

  // A company equal to the last name gets no entry of its own; the comparison is byte for byte, so
  // a difference in case is enough to build one.
  if (!company.empty() && company != last) {
    VariantWriter text(variants.text[4]);
    WriteCompanyVariant(contact, text);
    variants.built[4] = true;
  }
}

NameVariants BuildNameVariants(const Person& contact) {
  NameVariantTexts texts;
  WriteNameVariants(contact, texts);
  NameVariants variants;
  for (std::size_t variant = 0; variant < kNameVariantCount; ++variant) {
    // The copy keeps the padding, so each string is the full 45 bytes.
    if (texts.built[variant]) variants[variant] = std::string(texts[variant]);
  }
  return variants;
}

void AppendSearchEntries(const Person& contact, std::uint32_t contactIndex, std::vector<SearchEntry>& entries) {
  ForEachSearchEntry(contact, [&](std::string_view variant, std::string_view tag, std::string_view number) {
    SearchEntry entry;
    // The parts' total length is reserved first, so the three appends need no further allocation.
    entry.text.reserve(variant.size() + tag.size() + number.size());
    entry.text.append(variant).append(tag).append(number);
    entry.contactIndex = contactIndex;
    entries.push_back(std::move(entry));
  });
}

std::vector<SearchEntry> BuildSearchEntries(const std::vector<Person>& contacts) {
  std::vector<SearchEntry> entries;
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    AppendSearchEntries(contacts[i], static_cast<std::uint32_t>(i), entries);
  }
  return entries;
}

std::optional<std::string> NumberFromEditText(std::string_view editText) {
  if (editText.size() > kMaxEditTextLength) return std::nullopt;
  const std::size_t marker = editText.find("]:");
  if (marker == std::string_view::npos || marker == 0) return std::nullopt;
  // In an entry with a 45-byte name and the tag " [HM]: ", the marker is at 49 and the number
  // starts at 52, just past both columns.
  const std::size_t start = marker + 3;
  // A text ending right after "]:" puts start one past its size, where substr would throw; it
  // yields an empty number instead, which differs from the nothing returned for a missing marker.
  return std::string(start < editText.size() ? editText.substr(start) : std::string_view());
}

// An empty number passes both checks here and goes on to BuildCommandText.
std::optional<std::string> BuildDialCommandText(std::string_view number) {
  if (number.find('\0') != std::string_view::npos) return std::nullopt;
  if (number.size() > zentalo::kMaxDialNumberLength) return std::nullopt;
  return zentalo::BuildCommandText(zentalo::protocol::verb::kDial, number);
}

}  // namespace zentalo::addressbook
