#include "companion/app/update_rules.h"

#include <cstdio>

#include "common/command_text.h"
#include "common/release.h"

namespace zentalo::companion {
namespace {

constexpr std::string_view kUpdatePath = "/harnwell/zentaloplugin-$update$.asp?";
constexpr std::string_view kAnswerPrefix = "result=";

}  // namespace

std::string BuildUpdateUrl(std::string_view serverAddress, const LocalTime& now) {
  std::string url(serverAddress);
  while (!url.empty() && url.back() == '/') url.pop_back();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", now.year, now.month, now.day,
                now.hour, now.minute, now.second);
  url.append(kUpdatePath).append("re=").append(kRelease).append("&d=").append(stamp);
  return url;
}

std::string FirstLine(std::string_view body) {
  const std::size_t end = body.find_first_of("\r\n");
  return std::string(body.substr(0, end));
}

std::optional<std::string> InterpretUpdateAnswer(std::string_view firstLine) {
  if (firstLine.substr(0, kAnswerPrefix.size()) != kAnswerPrefix) return std::nullopt;
  return RemoveEvery(firstLine, kAnswerPrefix);
}

}  // namespace zentalo::companion
