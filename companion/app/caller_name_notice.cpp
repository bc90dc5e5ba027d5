/*
 * Collects the name reported during a caller lookup: BeginLookup opens the time in which Observe
 * accepts a found line, and EndLookup closes it and hands the name over.
 */
#include "companion/app/caller_name_notice.h"

#include <optional>
#include <utility>

#include "common/protocol/caller_name_line.h"
#include "companion/app/command_handler.h"

namespace zentalo::companion {

void CallerNameNotice::BeginLookup() {
  underWay_ = true;
  name_.clear();
}

void CallerNameNotice::Observe(std::string_view commandText) {
  if (!underWay_) return;
  // LOGDATA is honoured whatever the ready flag; so is the report.
  const Command command = InterpretCommand(commandText, /*ready=*/false);
  if (command.kind != CommandKind::kLogData) return;
  // A later found line replaces an earlier one; other log texts leave the name as it was.
  if (std::optional<std::string> name = protocol::ParseCallerNameFoundLine(command.argument)) name_ = std::move(*name);
}

std::string CallerNameNotice::EndLookup() {
  underWay_ = false;
  std::string name;
  name.swap(name_);
  return name;
}

std::string CallerBalloonText(std::string_view name, std::string_view number) {
  std::string text(name);
  text.append("\n").append(number);
  return text;
}

}  // namespace zentalo::companion
