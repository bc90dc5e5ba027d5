#include "companion/app/companion_log.h"

#include <cstdio>
#include <utility>

#include "companion/app/state_line.h"

namespace zentalo::companion {

CompanionLog::CompanionLog(const CompanionState& state, Clock clock)
    : state_(state), clock_(std::move(clock)) {}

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
  if (std::FILE* file = std::fopen(path_.c_str(), "w")) std::fclose(file);
  lineCount_ = 0;
}

void CompanionLog::LogEvent(std::string_view event) {
  std::lock_guard<std::mutex> lock(mutex_);
  const std::string stateLine = BuildStateLine(event, state_.Snapshot());
  if (sink_) sink_(stateLine);

  const LogOpenMode mode = ChooseLogOpenMode(lineCount_, event);
  if (mode == LogOpenMode::kEmpty) lineCount_ = 0;
  // Text mode: the line feed becomes the platform's line end.
  std::FILE* file = std::fopen(path_.c_str(), mode == LogOpenMode::kEmpty ? "w" : "a");
  if (file == nullptr) return;
  std::fputs(FormatLogLine(clock_(), stateLine).c_str(), file);
  ++lineCount_;
  std::fclose(file);
}

std::size_t CompanionLog::LineCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lineCount_;
}

}  // namespace zentalo::companion
