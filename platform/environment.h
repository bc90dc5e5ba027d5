#pragma once

#include <string>

// The process's environment by 8-bit names, through the wide calls.
namespace zentalo::platform {

// The variable's value; empty when it is not set.
std::string EnvironmentVariable(const std::string& name);

}  // namespace zentalo::platform
