#include "companion/app/win/link_registration.h"

#include <windows.h>

#include <cstddef>

#include "companion/app/link_claim.h"
#include "platform/registry.h"

namespace zentalo::companion {
namespace {

constexpr char kOpenCommandKey[] = "\\shell\\open\\command";

// Longer open commands than this are not read: no handler of ours, nor one
// to leave alone, is that long.
constexpr std::size_t kLongestCommand = 1022;

// Creates (or opens) the key and sets one string value; an empty name is
// the key's default value.
bool SetString(const std::string& key, const char* name, const std::string& value) {
  return platform::WriteRegistryString(HKEY_CURRENT_USER, key, name, value);
}

std::string ReadDefaultString(HKEY root, const std::string& key) {
  return platform::ReadRegistryString(root, key, "", kLongestCommand).value_or(std::string());
}

// The scheme's open command as the shell finds it: the user's own, else
// the machine's (a handler for every user is another program's too, and a
// key of ours would hide it). Read from both roots, as HKEY_CLASSES_ROOT
// merges them on Windows but not under Wine.
std::string CurrentLinkCommand(const char* scheme) {
  const std::string key = kClassesKey + (scheme + std::string(kOpenCommandKey));
  const std::string user = ReadDefaultString(HKEY_CURRENT_USER, key);
  return user.empty() ? ReadDefaultString(HKEY_LOCAL_MACHINE, key) : user;
}

// A class key as the shell wants a link handler: the default icon and the
// open command; `scheme` also gets "URL Protocol".
bool WriteHandler(const std::string& key, const std::string& description, bool scheme,
                  const std::string& companionPath) {
  return SetString(key, "", description) && (!scheme || SetString(key, "URL Protocol", "")) &&
         SetString(key + "\\DefaultIcon", "", "\"" + companionPath + "\",0") &&
         SetString(key + kOpenCommandKey, "", LinkOpenCommand(companionPath));
}

bool DeleteTree(const std::string& key) { return platform::DeleteRegistryTree(HKEY_CURRENT_USER, key); }

bool DeleteValue(const std::string& key, const char* name) {
  return platform::DeleteRegistryValue(HKEY_CURRENT_USER, key, name);
}

}  // namespace

std::string LinkOpenCommand(const std::string& companionPath) {
  return "\"" + companionPath + "\" /dial \"%1\"";
}

bool RegisterLinks(const std::string& companionPath) {
  const std::string classes = kClassesKey;
  bool written = WriteHandler(classes + kLinkProgId, "Zentalo phone link", false, companionPath);
  for (const char* scheme : kLinkSchemes) {
    if (!MayClaimLinkScheme(CurrentLinkCommand(scheme))) continue;
    written = written && WriteHandler(classes + scheme, std::string("URL:") + scheme, true, companionPath);
  }
  const std::string capabilities = kCapabilitiesKey;
  written = written && SetString(capabilities, "ApplicationName", "Zentalo") &&
            SetString(capabilities, "ApplicationDescription",
                      "Dials telephone links on the magicJack softphone's keypad.");
  for (const char* scheme : kLinkSchemes) {
    written = written && SetString(capabilities + "\\URLAssociations", scheme, kLinkProgId);
  }
  return written && SetString(kRegisteredApplicationsKey, kRegisteredApplicationName, capabilities);
}

bool UnregisterLinks() {
  const std::string classes = kClassesKey;
  bool removed = true;
  for (const char* scheme : kLinkSchemes) {
    const std::string key = classes + scheme;
    if (IsZentaloLinkCommand(ReadDefaultString(HKEY_CURRENT_USER, key + kOpenCommandKey))) removed = DeleteTree(key) && removed;
  }
  removed = DeleteTree(classes + kLinkProgId) && removed;
  removed = DeleteValue(kRegisteredApplicationsKey, kRegisteredApplicationName) && removed;
  removed = DeleteTree(kCapabilitiesKey) && removed;
  // Software\Zentalo goes too when nothing else of ours is in it.
  platform::DeleteRegistryKey(HKEY_CURRENT_USER, "Software\\Zentalo");
  return removed;
}

}  // namespace zentalo::companion
