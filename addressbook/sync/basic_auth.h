#pragma once

#include <string>
#include <string_view>

// The account's Basic authorization for the CardDAV sync (Zentalo's own).
namespace zentalo::addressbook::sync {

// "Basic " and base64 of "user:password" (both UTF-8).
std::string BasicAuthorization(std::string_view user, std::string_view password);

// Overwrites the text before it is let go, so that a password does not
// linger in freed memory.
void WipeText(std::string& text);

}  // namespace zentalo::addressbook::sync
