#include "companion/app/win/update_check.h"

#include <optional>

#include "common/program_settings.h"
#include "common/win/program_settings.h"
#include "companion/app/update_rules.h"
#include "companion/app/win/update_client.h"
#include "platform/message_box.h"

namespace zentalo::companion {
namespace {

// The request holds the user-interface thread; an unreachable server must
// give the warning within seconds.
constexpr unsigned long kUpdateTimeoutMs = 8000;

LocalTime Now() {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

}  // namespace

void RunUpdateCheck(HWND owner, const std::string& programFolder,
                    const std::function<void(const std::string&)>& logEvent) {
  logEvent("UpdateRequest");
  const std::string server = ReadProgramSetting(programFolder, settings::kCompanionSection,
                                                settings::kUpdateServerKey,
                                                settings::kDefaultUpdateServer);
  const std::optional<std::string> line = FetchFirstLine(BuildUpdateUrl(server, Now()), kUpdateTimeoutMs);
  const std::optional<std::string> answer = line ? InterpretUpdateAnswer(*line) : std::nullopt;
  if (answer) {
    platform::ShowMessageBox(owner, *answer, "Update Information", MB_OK);
    return;
  }
  platform::ShowMessageBox(owner, kUpdateWarning, "Warning", MB_OK);
  logEvent("ServerConnProblem");
}

}  // namespace zentalo::companion
