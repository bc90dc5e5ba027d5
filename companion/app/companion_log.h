#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "companion/app/companion_state.h"
#include "companion/app/log_line.h"

// The companion's log file. LogEvent is entered from the user-interface
// thread, the device watcher and the start-up sequence; one lock makes each
// call build and write its whole line before the next one starts.
namespace zentalo::companion {

class CompanionLog {
 public:
  using Clock = std::function<LocalTime()>;
  // Receives every new state line (the call status window shows it in a
  // hidden control). Called under the log's lock: it must not wait for
  // another thread.
  using StateLineSink = std::function<void(const std::string&)>;

  CompanionLog(const CompanionState& state, Clock clock);
  CompanionLog(const CompanionLog&) = delete;
  CompanionLog& operator=(const CompanionLog&) = delete;

  // Set both before any other thread logs.
  void SetPath(std::string path);
  void SetStateLineSink(StateLineSink sink);

  // Empties the file and starts counting lines afresh.
  void Empty();

  // Builds the state line and writes one log line. A file that cannot be
  // opened loses the line silently and leaves the count as it was.
  void LogEvent(std::string_view event);

  std::size_t LineCount() const;

 private:
  const CompanionState& state_;
  Clock clock_;
  StateLineSink sink_;
  std::string path_;
  mutable std::mutex mutex_;
  std::size_t lineCount_ = 0;
};

}  // namespace zentalo::companion
