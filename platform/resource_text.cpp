#include "platform/resource_text.h"

#include "platform/application.h"
#include "platform/text_edge.h"

namespace zentalo::platform {

std::string LoadResourceString(UINT id) {
  // With no room given, the system answers where the resource's own text
  // is and its length: no buffer to cut it.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(Application::Instance(), id, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || text == nullptr) return std::string();
  return Narrow(std::wstring_view(text, static_cast<std::size_t>(length)));
}

}  // namespace zentalo::platform
