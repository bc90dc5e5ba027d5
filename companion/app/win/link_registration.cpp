#include "companion/app/win/link_registration.h"

#include <windows.h>

#include "companion/app/link_claim.h"
#include "platform/scoped_handle.h"

namespace zentalo::companion {
namespace {

constexpr char kOpenCommandKey[] = "\\shell\\open\\command";

// Creates (or opens) the key and sets one string value; an empty name is
// the key's default value.
bool SetString(const std::string& key, const char* name, const std::string& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  const platform::ScopedRegKey owner(handle);
  return RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

std::string ReadDefaultString(HKEY root, const std::string& key) {
  char value[1024] = {};
  DWORD size = sizeof value - 1;
  if (RegGetValueA(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
    return std::string();
  }
  return value;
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

bool DeleteTree(const std::string& key) {
  const LONG result = RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str());
  if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) return false;
  // RegDeleteTree leaves the key itself.
  const LONG removed = RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
  return removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND;
}

bool DeleteValue(const std::string& key, const char* name) {
  HKEY handle = nullptr;
  const LONG opened = RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, &handle);
  if (opened == ERROR_FILE_NOT_FOUND) return true;
  if (opened != ERROR_SUCCESS) return false;
  const platform::ScopedRegKey owner(handle);
  const LONG result = RegDeleteValueA(handle, name);
  return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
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
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Zentalo");
  return removed;
}

}  // namespace zentalo::companion
