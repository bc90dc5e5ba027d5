/*
 * Writes, reads and deletes string values and keys below a registry root, converting 8-bit names
 * and texts to wide form on the way in and back on the way out. Functions that open a key ask for
 * just the one access right they need and hand the handle to a ScopedRegKey at once, so each later
 * return closes it. Reading answers nothing on failure, while deleting counts an absent target as
 * success.
 */
#include "platform/registry.h"

#include "platform/scoped_handle.h"
#include "platform/text_edge.h"

namespace zentalo::platform {
namespace {

// Not found is the state a deletion wants, so it counts as done; other errors, such as denied
// access, stay failures.
bool Gone(LONG result) { return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND; }

}  // namespace

bool WriteRegistryString(HKEY root, const std::string& key, const std::string& name, const std::string& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(root, Widen(key).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  const ScopedRegKey owner(handle);
  const std::wstring text = Widen(value);
  // The byte count takes in the terminating NUL.
  return RegSetValueExW(handle, Widen(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

std::optional<std::string> ReadRegistryString(HKEY root, const std::string& key, const std::string& name,
                                              std::size_t maxLength, RegistryStringTypes types) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(root, Widen(key).c_str(), 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) return std::nullopt;
  const ScopedRegKey owner(handle);
  // Room for the value and its NUL; one character more tells a value that
  // is too long from one that just fits.
  std::wstring buffer(maxLength + 2, L'\0');
  DWORD type = 0;
  // In: the buffer's room in bytes. Out: the bytes delivered. With maxLength 10 there is room for
  // 12 characters, so 11 and a NUL still arrive and are refused by the length check; anything
  // longer already fails in the query.
  DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  if (RegQueryValueExW(handle, Widen(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  const bool expandable = types == RegistryStringTypes::kPlainOrExpandable && type == REG_EXPAND_SZ;
  if (type != REG_SZ && !expandable) return std::nullopt;
  // Stored data may lack a NUL or hold several, so the text is cut to what was delivered and then
  // at the first NUL: "abc" with its NUL is 8 bytes, 4 characters, then 3.
  buffer.resize(size / sizeof(wchar_t));
  const std::size_t nul = buffer.find(L'\0');
  if (nul != std::wstring::npos) buffer.resize(nul);
  if (buffer.size() > maxLength) return std::nullopt;
  return Narrow(buffer);
}

bool DeleteRegistryTree(HKEY root, const std::string& key) {
  const std::wstring path = Widen(key);
  // RegDeleteKeyW refuses a key that still has subkeys, so a failure here ends the attempt.
  if (!Gone(RegDeleteTreeW(root, path.c_str()))) return false;
  // RegDeleteTree leaves the key itself.
  return Gone(RegDeleteKeyW(root, path.c_str()));
}

bool DeleteRegistryKey(HKEY root, const std::string& key) { return Gone(RegDeleteKeyW(root, Widen(key).c_str())); }

bool DeleteRegistryValue(HKEY root, const std::string& key, const std::string& name) {
  HKEY handle = nullptr;
  const LONG opened = RegOpenKeyExW(root, Widen(key).c_str(), 0, KEY_SET_VALUE, &handle);
  // Without the key there can be no value in it, so the work is already done.
  if (opened == ERROR_FILE_NOT_FOUND) return true;
  if (opened != ERROR_SUCCESS) return false;
  const ScopedRegKey owner(handle);
  return Gone(RegDeleteValueW(handle, Widen(name).c_str()));
}

}  // namespace zentalo::platform
