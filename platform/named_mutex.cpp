#include "platform/named_mutex.h"

#include "platform/text_edge.h"

namespace zentalo::platform {

ScopedHandle CreateNamedMutex(const std::string& name, bool initiallyOwned, bool* existed) {
  const std::wstring wideName = Widen(name);
  HANDLE mutex = CreateMutexW(nullptr, initiallyOwned ? TRUE : FALSE, wideName.c_str());
  if (existed != nullptr) *existed = GetLastError() == ERROR_ALREADY_EXISTS;
  return ScopedHandle(mutex);
}

}  // namespace zentalo::platform
