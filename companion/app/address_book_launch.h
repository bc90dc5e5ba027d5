#pragma once

#include <string>
#include <string_view>

// How the companion starts the address book for the current user.
namespace zentalo::companion {

inline constexpr char kAddressBookProgram[] = "Zentalo.exe";

// The user id as the address book receives it, which names its per-user
// files: every decimal digit replaced by its image under a fixed
// permutation, every other character unchanged.
std::string ScrambleUserId(std::string_view userId);

// The user id the address book derives from those parameters (the
// scrambled id without blanks): the name of its per-user files, and of the
// call history the companion writes beside them.
std::string AddressBookUserId(std::string_view userId);

// "/release2.01 /userid " followed by the scrambled user id.
std::string AddressBookParameters(std::string_view userId);

}  // namespace zentalo::companion
