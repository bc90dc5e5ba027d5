#pragma once

#include <windows.h>

#include <string>

// Secrets typed into a window (a password field): read into UTF-8 as the
// rest of the text is, with the copies made on the way wiped.
namespace zentalo::platform {

// The control's text; the wide buffer it was read into is wiped.
std::string ReadSecretText(HWND control);

// Overwrites the text's bytes with zeros and empties it.
void WipeSecret(std::string& secret);

// Empties the control, overwriting its text with as many blanks first.
void ClearSecretText(HWND control);

}  // namespace zentalo::platform
