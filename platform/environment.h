#pragma once

#include <string>

// The process's environment and command line, through the wide calls.
namespace zentalo::platform {

// The variable's value; empty when it is not set.
std::string EnvironmentVariable(const std::string& name);

// The whole command line the process was started with, the program's
// name first.
std::string ProcessCommandLine();

}  // namespace zentalo::platform
