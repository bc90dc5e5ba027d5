/*
 * Fetches the system's message for an error code into a buffer the system allocates, copies it out
 * and trims its end.
 */
#include "platform/scoped_handle.h"

#include "platform/text_edge.h"

namespace zentalo::platform {

std::string SystemErrorText(DWORD error) {
  wchar_t* buffer = nullptr;
  // No arguments are passed for placeholders such as %1 in a message, hence IGNORE_INSERTS.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
  std::string text = length > 0 && buffer != nullptr ? Narrow(std::wstring_view(buffer, length)) : std::string();
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text.empty() ? "System error " + std::to_string(error) + "." : text;
}

}  // namespace zentalo::platform
