/*
 * Writes the companion's events to its log file. LogEvent joins the event with a snapshot of the
 * state, hands that line to the sink, then formats, converts and appends it. The line count,
 * together with the event, decides whether the file is emptied first.
 */
#include "companion/app/companion_log.h"

#include <cstdio>
#include <utility>

#include "companion/app/state_line.h"

namespace zentalo::companion {

LogFileWriter& StdioLogFile() {
  class Stdio : public LogFileWriter {
   public:
    bool Write(const std::string& path, std::string_view bytes, bool empty) override {
      std::FILE* file = std::fopen(path.c_str(), empty ? "wb" : "ab");
      if (file == nullptr) return false;
      const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
      // fclose comes first so that it runs even after a short write; it also flushes, so a full
      // disk may show only here.
      return std::fclose(file) == 0 && written;
    }
  };
  static Stdio stdio;
  return stdio;
}

CompanionLog::CompanionLog(const CompanionState& state, Clock clock, LogFileWriter& file,
                           const zentalo::CodePage& codePage)
    : state_(state), clock_(std::move(clock)), file_(file), codePage_(codePage) {}

void CompanionLog::SetPath(std::string path) {
  std::lock_guard<std::mutex> lock(mutex_);
  path_ = std::move(path);
}

void CompanionLog::SetStateLineSink(StateLineSink sink) {
  std::lock_guard<std::mutex> lock(mutex_);
  sink_ = std::move(sink);
}

void CompanionLog::Empty() {
  std::lock_guard<std::mutex> lock(mutex_);
  file_.Write(path_, std::string_view(), true);
  lineCount_ = 0;
}

void CompanionLog::LogEvent(std::string_view event) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Snapshot locks the state's mutex, which is not recursive: logging from inside
  // CompanionState::Update would lock it twice on one thread.
  const std::string stateLine = BuildStateLine(event, state_.Snapshot());
  if (sink_) sink_(stateLine);

  const LogOpenMode mode = ChooseLogOpenMode(lineCount_, event);
  if (mode == LogOpenMode::kEmpty) lineCount_ = 0;
  std::string line = FormatLogLine(clock_(), stateLine);
  // A newline at the end is dropped so that the CR LF added below does not follow a second line
  // end.
  if (!line.empty() && line.back() == '\n') line.pop_back();
  std::string bytes;
  codePage_.AppendLossy(line, bytes);
  bytes += "\r\n";
  if (file_.Write(path_, bytes, mode == LogOpenMode::kEmpty)) ++lineCount_;
}

std::size_t CompanionLog::LineCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lineCount_;
}

}  // namespace zentalo::companion
