#include "companion/app/caller_name_notice.h"

#include "companion/app/command_handler.h"

namespace zentalo::companion {
namespace {

constexpr std::string_view kFoundPrefix = "CallerNameFound: ";

}  // namespace

void CallerNameNotice::BeginLookup() {
  underWay_ = true;
  name_.clear();
}

void CallerNameNotice::Observe(std::string_view commandText) {
  if (!underWay_) return;
  // LOGDATA is honoured whatever the ready flag; so is the report.
  const Command command = InterpretCommand(commandText, /*ready=*/false);
  if (command.kind != CommandKind::kLogData) return;
  const std::string_view line = command.argument;
  if (line.substr(0, kFoundPrefix.size()) != kFoundPrefix) return;
  std::string_view name = line.substr(kFoundPrefix.size());
  if (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  if (!name.empty()) name_ = std::string(name);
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
