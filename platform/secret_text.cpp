#include "platform/secret_text.h"

#include "platform/text_edge.h"

namespace zentalo::platform {

namespace {

void Wipe(std::wstring& wide) {
  if (!wide.empty()) SecureZeroMemory(wide.data(), wide.size() * sizeof(wchar_t));
  wide.clear();
}

}  // namespace

std::string ReadSecretText(HWND control) {
  const int length = GetWindowTextLengthW(control);
  if (length <= 0) return std::string();
  std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
  const int read = GetWindowTextW(control, wide.data(), length + 1);
  std::string text = Narrow(std::wstring_view(wide.data(), read > 0 ? static_cast<std::size_t>(read) : 0));
  Wipe(wide);
  return text;
}

void WipeSecret(std::string& secret) {
  if (!secret.empty()) SecureZeroMemory(secret.data(), secret.size());
  secret.clear();
}

void ClearSecretText(HWND control) {
  // An edit control rewrites a text of the same length in its own buffer:
  // the blanks most likely take the secret's place before it is emptied.
  const int length = GetWindowTextLengthW(control);
  if (length > 0) SetWindowTextW(control, std::wstring(static_cast<std::size_t>(length), L' ').c_str());
  SetWindowTextW(control, L"");
}

}  // namespace zentalo::platform
