#pragma once

#include <string>

#include "companion/app/log_line.h"

// What the companion reads from the system for its log.
namespace zentalo::companion {

// The running system's "major.minor".
std::string WindowsVersionText();

LocalTime ReadLocalTime();

inline constexpr char kSoftphoneRegistryKey[] = "Software\\talk4free\\USB Softphone";
inline constexpr char kSoftphoneRegistryValue[] = "usd";

// The softphone's version from HKEY_CURRENT_USER, read into a 260-byte
// buffer. False when the key or value cannot be read, when it is not text,
// or when it does not fit the buffer: the caller then keeps the text it had.
bool ReadSoftphoneVersion(std::string* version);

}  // namespace zentalo::companion
