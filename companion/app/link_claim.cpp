/*
 * Decides whether a link scheme's open command is free or Zentalo's own by searching the command
 * text for the companion's executable name.
 */
#include "companion/app/link_claim.h"

#include <cctype>
#include <string>

namespace zentalo::companion {
namespace {

// Must stay in lower case: the command is lowered before the search.
constexpr std::string_view kCompanionExe = "zentaloplugin.exe";

bool IsBlank(std::string_view text) {
  for (const char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

bool IsZentaloLinkCommand(std::string_view command) {
  std::string lower(command);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The executable's name must end a path part: "MyZentaloPlugin.exe" is
  // someone else's.
  for (std::size_t at = lower.find(kCompanionExe); at != std::string::npos; at = lower.find(kCompanionExe, at + 1)) {
    const bool startsName = at == 0 || lower[at - 1] == '\\' || lower[at - 1] == '/' || lower[at - 1] == '"' ||
                            lower[at - 1] == ' ';
    // A name followed by a quote, a space or the end counts; in zentaloplugin.exe.bak a dot
    // follows, so the search goes on one character further.
    const std::size_t end = at + kCompanionExe.size();
    const bool endsName = end == lower.size() || lower[end] == '"' || lower[end] == ' ';
    if (startsName && endsName) return true;
  }
  return false;
}

bool MayClaimLinkScheme(std::string_view currentCommand) {
  return IsBlank(currentCommand) || IsZentaloLinkCommand(currentCommand);
}

}  // namespace zentalo::companion
