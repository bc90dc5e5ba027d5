#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zentalo::addressbook {

// The command texts of the contact list's e-mail action and of the "Go"
// buttons' web action, sent to the companion, which opens them with the
// system's handler. Both are refused (nullopt) rather than cut when they do
// not fit the command buffer: a cut address would mail the wrong person or
// open the wrong page. An address holding a NUL byte is refused too, since
// the command text would end there.

// "EMAIL mailto:<address>"; an address already beginning with "mailto:" in
// any case is taken as it is. Empty address: nullopt.
std::optional<std::string> BuildEmailCommandText(std::string_view address);

// What a double click on a cell of the contact list does: a cell of the
// E-mail Address column (by its id, wherever the column stands) with text
// mails that address, an empty one nothing; any other cell past the first
// displayed column opens the contact. The first column, and a click beside
// the rows (row -1), do nothing.
enum class ContactDoubleClick { kNothing, kEmail, kEdit };
ContactDoubleClick ContactDoubleClickAction(int row, int position, int columnId, std::string_view cellText);

// "OPENURL <address>" for an address beginning with "http://" or "https://"
// in any case; any other address gets "http://" in front. Empty: nullopt.
std::optional<std::string> BuildOpenUrlCommandText(std::string_view address);

}  // namespace zentalo::addressbook
