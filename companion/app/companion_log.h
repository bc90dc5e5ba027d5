#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "companion/app/companion_state.h"
#include "companion/app/log_line.h"
#include "common/code_page.h"

namespace zentalo::companion {

// The log's file on disk.
class LogFileWriter {
 public:
  virtual ~LogFileWriter() = default;
  // Appends `bytes` to the file at `path`, made empty first when `empty`;
  // creates the file when it is missing. False when it cannot be written.
  virtual bool Write(const std::string& path, std::string_view bytes, bool empty) = 0;
};

// Through the C library: for the native builds and tests, whose paths are
// the C library's own.
LogFileWriter& StdioLogFile();

// The companion's log file. Its lines are in the system's code page, as
// the programs that read it expect: a character the code page lacks (a
// caller's name in another script) is written as "?". Lines end in CR LF.
// LogEvent is entered from the user-interface thread, the device watcher
// and the start-up sequence; one lock makes each call build and write its
// whole line before the next one starts.
class CompanionLog {
 public:
  using Clock = std::function<LocalTime()>;
  // Receives every new state line (the call status window shows it in a
  // hidden control). Called under the log's lock: it must not wait for
  // another thread.
  using StateLineSink = std::function<void(const std::string&)>;

  CompanionLog(const CompanionState& state, Clock clock, LogFileWriter& file = StdioLogFile(),
               const zentalo::CodePage& codePage = zentalo::Windows1252());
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
  LogFileWriter& file_;
  const zentalo::CodePage& codePage_;
  StateLineSink sink_;
  std::string path_;
  mutable std::mutex mutex_;
  std::size_t lineCount_ = 0;
};

}  // namespace zentalo::companion
