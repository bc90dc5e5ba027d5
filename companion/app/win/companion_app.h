#pragma once

#include <windows.h>

// The companion's application object: one instance per logon, a hidden
// owner frame and the call status window run modally until the companion
// closes.
namespace zentalo::companion {

inline constexpr char kSingleInstanceMutex[] = "ZentaloPlugin-088FA840-B10D-11D3-BC36-006067709674";
inline constexpr char kAlreadyRunningMessage[] = "An instance of the application is already running.";

class CompanionApp {
 public:
  // Returns the program's exit code.
  int Run();
};

}  // namespace zentalo::companion
