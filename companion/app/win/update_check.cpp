#include "companion/app/win/update_check.h"

#include <optional>
#include <utility>

#include "common/program_settings_keys.h"
#include "common/win/program_settings.h"
#include "companion/app/update_rules.h"
#include "companion/app/win/system_info.h"
#include "companion/app/win/update_client.h"
#include "platform/message_box.h"

namespace zentalo::companion {

UpdateCheck::UpdateCheck(std::string programFolder, platform::MessageLoopWaits& waits,
                         UpdateCheckActions& companion, UpdateLimits limits)
    : programFolder_(std::move(programFolder)), waits_(waits), companion_(companion), limits_(limits) {}

UpdateCheck::~UpdateCheck() = default;

void UpdateCheck::Run(HWND owner) {
  if (running_) return;
  running_ = true;
  struct Done {
    bool& running;
    ~Done() { running = false; }
  } done{running_};

  companion_.LogEvent("UpdateRequest");
  std::string line;
  const Fetched fetched = Fetch(&line);
  if (fetched == Fetched::kAbandoned) return;
  const std::optional<std::string> answer =
      fetched == Fetched::kLine ? InterpretUpdateAnswer(line) : std::nullopt;
  if (answer) {
    platform::ShowMessageBox(owner, *answer, "Update Information", MB_OK);
    return;
  }
  platform::ShowMessageBox(owner, kUpdateWarning, "Warning", MB_OK);
  // Closed while the box was up: "ProgramClose" is the log's last line.
  if (!waits_.abandoned()) companion_.LogEvent("ServerConnProblem");
}

UpdateCheck::Fetched UpdateCheck::Fetch(std::string* line) {
  const DWORD start = GetTickCount();
  auto left = [&]() -> DWORD {
    const DWORD elapsed = GetTickCount() - start;
    return elapsed >= limits_.deadlineMs ? 0 : limits_.deadlineMs - elapsed;
  };
  auto wait = [&](HANDLE worker) {
    const platform::WaitEnd end = waits_.Wait(worker, left());
    return end == platform::WaitEnd::kSignalled || end == platform::WaitEnd::kTimedOut;
  };

  // An earlier, cancelled request may still be on its way out.
  if (request_ != nullptr && !request_->Finished()) {
    if (!wait(request_->done())) return Fetched::kAbandoned;
    if (!request_->Finished()) return Fetched::kNoResponse;
  }
  request_.reset();

  const std::string server = settings::ReadProgramSetting(programFolder_, settings::kCompanionSection,
                                                settings::kUpdateServerKey, settings::kDefaultUpdateServer);
  request_ = std::make_unique<UpdateRequest>(BuildUpdateUrl(server, ReadLocalTime()), limits_.stepTimeoutMs);
  if (request_->done() == nullptr) return Fetched::kNoResponse;
  if (!wait(request_->done())) {
    request_->Cancel();
    return Fetched::kAbandoned;
  }
  if (!request_->Finished()) {
    // The deadline has passed: a silent server answers nothing.
    request_->Cancel();
    return Fetched::kNoResponse;
  }
  const std::optional<std::string> first = request_->FirstLine();
  if (!first) return Fetched::kNoResponse;
  *line = *first;
  return Fetched::kLine;
}

}  // namespace zentalo::companion
