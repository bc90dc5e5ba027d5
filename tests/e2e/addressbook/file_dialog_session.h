#pragma once

// An address book session that goes through the file dialogs and message
// boxes of Import and Export as a user does.
#include <string>

#include "tests/e2e/addressbook/book_session.h"

namespace zentalo::testing {

class FileDialogSession : public BookSession {
 protected:
  // Fills the file dialog titled `title` with `path` and confirms it.
  void ChooseFile(const char* title, const std::string& path) {
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = FindWindowA("#32770", title)) != nullptr; })) << title;
    HWND name = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (name = GetDlgItem(dialog, 0x47C)) != nullptr; }));
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  }
  // Answers the program's next message box; returns its text.
  std::string AnswerWith(int button) {
    HWND box = nullptr;
    std::string text;
    EXPECT_TRUE(WaitUntil([&] {
      box = FindMessageBox("Zentalo");
      text = box != nullptr ? MessageBoxText(box) : std::string();
      return !text.empty();
    }));
    if (box != nullptr) AnswerMessageBox(box, button);
    EXPECT_TRUE(WaitUntil([] { return FindMessageBox("Zentalo") == nullptr; }));
    return text;
  }
};

}  // namespace zentalo::testing
