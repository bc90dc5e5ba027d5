#pragma once

#include <windows.h>

#include <string>

namespace zentalo::platform {

// The string resource `id` of the program's own module, whole; empty when
// there is none.
std::string LoadResourceString(UINT id);

}  // namespace zentalo::platform
