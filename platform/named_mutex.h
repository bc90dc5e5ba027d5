#pragma once

#include <string>

#include "platform/scoped_handle.h"

// A mutex by an 8-bit name, shared by every process that names it.
namespace zentalo::platform {

// Null when it could not be made. `existed`, when given, tells whether
// another process had made it already (then `initiallyOwned` is not granted).
ScopedHandle CreateNamedMutex(const std::string& name, bool initiallyOwned, bool* existed = nullptr);

}  // namespace zentalo::platform
