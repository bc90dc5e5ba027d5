#pragma once

#include <windows.h>

#include <string>

// The shell's "open" of a file, program or address, through the wide call.
namespace zentalo::platform {

// `parameters` go to a program; empty: none. True when the shell took it.
bool OpenWithShell(const std::string& target, const std::string& parameters = std::string(),
                   int show = SW_SHOWNORMAL);

}  // namespace zentalo::platform
