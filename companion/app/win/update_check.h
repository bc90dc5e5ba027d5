#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/message_loop_wait.h"

namespace zentalo::companion {

class UpdateRequest;

inline constexpr char kUpdateWarning[] =
    "Unable to contact update server. Please check your Internet connection and your "
    "firewall/proxy settings and try again.";

// How long the update check may take: each network step, and the whole
// request from "UpdateRequest" to the answer or the warning.
struct UpdateLimits {
  unsigned long stepTimeoutMs = 8000;
  unsigned long deadlineMs = 10000;
};

// The tray's Update Check: asks the update server (the program-wide
// setting, or its default) about this release and shows its answer, or the
// warning, in a message box owned by `owner`. Logs "UpdateRequest", and
// "ServerConnProblem" after the warning.
//
// The request runs on a worker thread; the user-interface thread waits for
// it with the message loop running and ends it when the deadline passes.
// One check at a time: Run while a check is under way (its request or its
// message box) does nothing. When the waits are abandoned (the companion
// closing) the check ends without a message box or a further log line.
// Where the check's log lines go.
class UpdateCheckActions {
 public:
  virtual ~UpdateCheckActions() = default;
  virtual void LogEvent(const std::string& event) = 0;
};

class UpdateCheck {
 public:
  UpdateCheck(std::string programFolder, platform::MessageLoopWaits& waits, UpdateCheckActions& companion,
              UpdateLimits limits = UpdateLimits());
  UpdateCheck(const UpdateCheck&) = delete;
  UpdateCheck& operator=(const UpdateCheck&) = delete;
  ~UpdateCheck();

  void Run(HWND owner);

 private:
  enum class Fetched { kLine, kNoResponse, kAbandoned };
  Fetched Fetch(std::string* line);

  const std::string programFolder_;
  platform::MessageLoopWaits& waits_;
  UpdateCheckActions& companion_;
  const UpdateLimits limits_;
  bool running_ = false;
  // The latest request, kept until its worker has ended: a new one starts
  // only then, so two workers never share the network calls' handles.
  std::unique_ptr<UpdateRequest> request_;
};

}  // namespace zentalo::companion
