#include "addressbook/shell/search_entries.h"

#include "common/command_text.h"
#include "common/protocol/verbs.h"

namespace zentalo::addressbook {

namespace {

// Keeps the first `width` - 1 characters and a full stop when the text is
// longer than `width`, then fills to `width`.
std::string AbbreviateTo(std::string text, std::size_t width) {
  if (text.size() > width) {
    text.resize(width - 1);
    text += '.';
  }
  return FillTo(text, width);
}

std::string CompanyVariant(const Person& contact) {
  const std::string_view first = contact[Person::FirstName];
  const std::string_view middle = contact[Person::MiddleName];
  const std::string_view last = contact[Person::LastName];
  const std::string_view nick = contact[Person::Nickname];
  std::string text = AbbreviateTo(std::string(contact[Person::WorkCompany]), kCompanyWidth);
  if (!first.empty() || !middle.empty() || !last.empty() || !nick.empty()) {
    text += " {C} ";
    if (!last.empty()) {
      text.append(last).append(",");
    } else {
      text += "$NA,";
    }
    // No blank between the comma and a first name here.
    if (!first.empty()) {
      text.append(first);
      if (!middle.empty()) text.append(" ").append(middle);
    } else if (!middle.empty()) {
      text.append(" ").append(middle);
    } else if (!nick.empty()) {
      text.append(" ").append(nick);
    } else {
      text += " $NA";
    }
  }
  return AbbreviateTo(std::move(text), kNameVariantWidth);
}

}  // namespace

std::string FillTo(std::string_view text, std::size_t width) {
  std::string filled(text.substr(0, width));
  filled.resize(width, ' ');
  return filled;
}

NameVariants BuildNameVariants(const Person& contact) {
  const std::string_view first = contact[Person::FirstName];
  const std::string_view middle = contact[Person::MiddleName];
  const std::string_view last = contact[Person::LastName];
  const std::string_view nick = contact[Person::Nickname];
  const std::string_view company = contact[Person::WorkCompany];
  NameVariants variants;

  std::string text;
  if (!first.empty()) text.append(first).append(" ");
  if (!middle.empty()) text.append(middle).append(" ");
  if (!last.empty() && (!text.empty() || nick.empty())) text.append(last);
  if (!text.empty()) variants[0] = FillTo(text, kNameVariantWidth);

  if (!last.empty() && (!first.empty() || !middle.empty())) {
    text.assign(last).append(",");
    if (!first.empty()) text.append(" ").append(first);
    if (!middle.empty()) text.append(" ").append(middle);
    variants[1] = FillTo(text, kNameVariantWidth);
  }

  if (!nick.empty()) {
    text.assign(nick);
    if (!last.empty()) text.append(" ").append(last);
    variants[2] = FillTo(text, kNameVariantWidth);
  }

  if (!last.empty() && !nick.empty()) {
    text.assign(last).append(", ").append(nick);
    variants[3] = FillTo(text, kNameVariantWidth);
  }

  if (!company.empty() && company != last) variants[4] = CompanyVariant(contact);
  return variants;
}

void AppendSearchEntries(const Person& contact, std::uint32_t contactIndex, std::vector<SearchEntry>& entries) {
  ForEachSearchEntry(contact, [&](std::string_view variant, std::string_view tag, std::string_view number) {
    SearchEntry entry;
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
  const std::size_t start = marker + 3;
  return std::string(start < editText.size() ? editText.substr(start) : std::string_view());
}

std::optional<std::string> BuildDialCommandText(std::string_view number) {
  const std::string_view verb = zentalo::protocol::verb::kDial;
  if (number.find('\0') != std::string_view::npos) return std::nullopt;
  if (verb.size() + 1 + number.size() > zentalo::kMaxCommandLength) return std::nullopt;
  return zentalo::BuildCommandText(verb, number);
}

}  // namespace zentalo::addressbook
