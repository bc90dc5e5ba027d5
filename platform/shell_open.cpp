/*
 * Hands a target and optional parameters to the shell and reduces its answer to success or
 * failure.
 */
#include "platform/shell_open.h"

#include <shellapi.h>

#include "platform/text_edge.h"

namespace zentalo::platform {

bool OpenWithShell(const std::string& target, const std::string& parameters, int show) {
  const std::wstring wideParameters = Widen(parameters);
  const HINSTANCE result = ShellExecuteW(nullptr, L"open", Widen(target).c_str(),
                                         parameters.empty() ? nullptr : wideParameters.c_str(), nullptr, show);
  // The returned HINSTANCE is just a number here: 32 and below are error codes.
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace zentalo::platform
