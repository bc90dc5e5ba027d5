#pragma once

#include <string>
#include <string_view>

#include "common/phone/phone_regions.h"

// What the softphone's keypad presses for a number, on a line of the home
// country: digits, "*" and "#", and "," for a pause.
namespace zentalo::phone {

inline constexpr char kPauseKey = ',';

// - A number written with "+" is dialed as the home line needs it: in the
//   home country its national form, the trunk prefix first ("+1 555 010
//   0100": 15550100100), any other country the international prefix first
//   ("+44 20 7946 0958": 011442079460958).
// - A number without "+" keeps its digits as written ("011 44 20 7946
//   0958", "555-0100").
// - Letters are their keypad digits ("1-800-FLOWERS": 18003569377).
// - An extension ("x123", "ext. 123", "#123", ";ext=123") follows a pause.
// - "," is a pause, kept where it stands; what follows it is pressed as
//   written.
// - A service code ("*72", "#31#555...") keeps its digits, "*" and "#".
// - A text that is no number keeps its digits, "*", "#" and pauses, as
//   plain dialing always did.
std::string DialKeys(std::string_view text, const PhoneRegion& home);

}  // namespace zentalo::phone
