#include "tools/softphone-sim/sim_control.h"

namespace zentalo::sim {

std::string JoinFields(const std::vector<std::string>& fields) {
  std::string text;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text.push_back('\n');
    text += fields[i];
  }
  return text;
}

std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> fields(1);
  for (char c : text) {
    if (c == '\n') {
      fields.emplace_back();
    } else {
      fields.back().push_back(c);
    }
  }
  return fields;
}

HWND FindControlWindow() { return FindWindowA(kControlWindowClass, nullptr); }

bool SendSimCommand(const std::vector<std::string>& fields) {
  const HWND control = FindControlWindow();
  if (control == nullptr) return false;
  const std::string text = JoinFields(fields);
  COPYDATASTRUCT block{};
  block.cbData = static_cast<DWORD>(text.size() + 1);
  block.lpData = const_cast<char*>(text.c_str());
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(control, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&block),
                           SMTO_NORMAL, 10000, &result)) {
    return false;
  }
  return result == 1;
}

}  // namespace zentalo::sim
