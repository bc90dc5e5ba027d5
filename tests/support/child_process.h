#pragma once

#include <windows.h>

#include <string>

#include "common/no_copy.h"
#include "platform/scoped_handle.h"

namespace zentalo::testing {

// A program a test starts. It is ended when the object goes away (and by the
// job object when the test process itself dies), so no test leaves one behind.
class ChildProcess : NoCopy {
 public:
  // Whether the program may use the stand-ins meant for tests (the
  // companion's /simtelephone and /failhook): every start of a test gets
  // ZENTALO_SIMULATION=1 unless it asks to start as a user's start would.
  enum class Simulation { kAllowed, kAsShipped };

  ~ChildProcess();

  // `arguments` is appended to the quoted program path as it stands.
  bool Start(const std::string& program, const std::string& arguments,
             const std::string& workingFolder = std::string(), Simulation simulation = Simulation::kAllowed);
  // True when the process ended within the time; `exitCode` receives its code.
  bool WaitForExit(DWORD timeoutMs, DWORD* exitCode = nullptr);
  bool IsRunning() const;
  void Terminate();
  DWORD processId() const { return processId_; }

 private:
  void Close();
  platform::ScopedHandle process_;
  platform::ScopedHandle job_;
  DWORD processId_ = 0;
};

}  // namespace zentalo::testing
