/*
 * Decides what a double click in the contact list does and builds the command texts that carry an
 * address to the companion. Both builders choose a prefix by how the address begins, then hand
 * verb, prefix and address to Build, where the refusals are made. Nothing is sent here: the caller
 * gets the text or nullopt.
 */
#include "addressbook/contacts/contact_actions.h"

#include "addressbook/contacts/contact_columns.h"
#include "common/command_text.h"
#include "common/protocol/verbs.h"

namespace zentalo::addressbook {

namespace {

// Only `text` is lowered, and only in A to Z, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The verb, a blank and `prefix` + `address`, or nothing when that would
// not fit the command buffer whole.
std::optional<std::string> Build(const char* verb, std::string_view prefix, std::string_view address) {
  if (address.empty() || address.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string_view verbText(verb);
  // The 1 is the blank: "EMAIL" and "mailto:" take 5 + 1 + 7 = 13 bytes before the address. A text
  // of exactly the limit passes.
  if (verbText.size() + 1 + prefix.size() + address.size() > zentalo::kMaxCommandLength) return std::nullopt;
  std::string argument(prefix);
  argument.append(address.data(), address.size());
  return zentalo::BuildCommandText(verbText, argument);
}

}  // namespace

ContactDoubleClick ContactDoubleClickAction(int row, int position, int columnId, std::string_view cellText) {
  // `position` is the displayed place, so an e-mail column moved to the front does nothing either.
  if (row < 0 || position < 1) return ContactDoubleClick::kNothing;
  if (columnId != kEmailColumnId) return ContactDoubleClick::kEdit;
  return cellText.empty() ? ContactDoubleClick::kNothing : ContactDoubleClick::kEmail;
}

std::optional<std::string> BuildEmailCommandText(std::string_view address) {
  constexpr std::string_view kMailto = "mailto:";
  return Build(zentalo::protocol::verb::kEmail, StartsWithNoCase(address, kMailto) ? std::string_view() : kMailto, address);
}

std::optional<std::string> BuildOpenUrlCommandText(std::string_view address) {
  const bool hasScheme = StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
  return Build(zentalo::protocol::verb::kOpenUrl, hasScheme ? std::string_view() : std::string_view("http://"), address);
}

}  // namespace zentalo::addressbook
