#pragma once

#include <windows.h>

#include <string>

namespace zentalo::testing {

// Real message boxes of a program under test are top-level "#32770" windows
// titled with their caption; these find, read and answer them.
HWND FindMessageBox(const std::string& caption);
// The longest static text of the box: its message.
std::string MessageBoxText(HWND box);
void AnswerMessageBox(HWND box, int buttonId = IDOK);

}  // namespace zentalo::testing
