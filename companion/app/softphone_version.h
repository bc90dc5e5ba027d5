#pragma once

#include <cstddef>
#include <string>

// The softphone's version text, read from its registry value "usd".
namespace zentalo::companion {

inline constexpr std::size_t kSoftphoneVersionBufferSize = 260;

// The text of a value read into the 260-byte buffer: the bytes up to the
// first NUL (at most 259 characters, even when the stored value carries no
// NUL), with trailing white space removed.
std::string SoftphoneVersionFromValue(const char* data, std::size_t size);

}  // namespace zentalo::companion
