#pragma once

// An address book session that goes through the file dialogs and message
// boxes of Import and Export as a user does.
#include <cwchar>
#include <string>
#include <vector>

#include "tests/e2e/addressbook/book_session.h"

namespace zentalo::testing {

class FileDialogSession : public BookSession {
 protected:
  // The file dialog's list of file types (cmb1).
  static constexpr int kFileTypeBox = 0x470;

  // Fills the file dialog titled `title` with `path` and confirms it.
  void ChooseFile(const char* title, const std::string& path) {
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (dialog = FindWindowA("#32770", title)) != nullptr; })) << title;
    HWND name = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (name = GetDlgItem(dialog, 0x47C)) != nullptr; }));
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  }
  // The file types the dialog titled `title` offers, in order.
  std::vector<std::string> FileTypes(const char* title) {
    HWND dialog = nullptr;
    HWND types = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
      dialog = FindWindowA("#32770", title);
      types = dialog != nullptr ? GetDlgItem(dialog, kFileTypeBox) : nullptr;
      return types != nullptr && SendMessageA(types, CB_GETCOUNT, 0, 0) > 0;
    })) << title;
    std::vector<std::string> names;
    const LRESULT count = types != nullptr ? SendMessageA(types, CB_GETCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; ++i) {
      // The dialog's list holds UTF-16 text; the names are ASCII.
      wchar_t name[256] = {};
      if (SendMessageW(types, CB_GETLBTEXTLEN, i, 0) < 256) {
        SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
      }
      names.emplace_back(name, name + wcslen(name));
    }
    return names;
  }
  // Chooses the file type at `index` in the dialog titled `title`, telling
  // the dialog what a click in its list tells it.
  void ChooseFileType(const char* title, int index) {
    HWND dialog = FindWindowA("#32770", title);
    ASSERT_NE(dialog, nullptr) << title;
    HWND types = GetDlgItem(dialog, kFileTypeBox);
    SendMessageA(types, CB_SETCURSEL, index, 0);
    for (WORD note : {CBN_SELCHANGE, CBN_SELENDOK}) {
      SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kFileTypeBox, note), reinterpret_cast<LPARAM>(types));
    }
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
