#pragma once

// The Sync Account dialog driven from outside as a user does (typing, Find,
// the arrow key in the list of address books, OK), and the search of a
// program's folder for a password in either form a file could hold it.
#include <windows.h>

#include <string>
#include <vector>

#include "common/protocol/address_book_controls.h"
#include "tests/support/test_files.h"
#include "tests/support/unicode_text.h"
#include "tests/support/wait.h"

namespace zentalo::testing::sync_dialog {

// File > Sync Account... on the main window `frame`; the dialog once
// WM_INITDIALOG has filled it and it shows.
inline HWND Open(HWND frame) {
  PostMessageA(frame, WM_COMMAND, MAKEWPARAM(protocol::kSyncAccountCommandId, 0), 0);
  HWND dialog = nullptr;
  WaitUntil([&] {
    dialog = FindWindowA("#32770", protocol::kSyncAccountDialogTitle);
    return dialog != nullptr && IsWindowVisible(dialog);
  });
  return dialog != nullptr && IsWindowVisible(dialog) ? dialog : nullptr;
}

inline bool Gone() {
  return WaitUntil([] { return FindWindowA("#32770", protocol::kSyncAccountDialogTitle) == nullptr; });
}

inline std::string Text(HWND dialog, int id) { return WindowTextOf(GetDlgItem(dialog, id)); }
inline bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// Types a UTF-16 unit at a time, as a keyboard does.
inline void Type(HWND dialog, int id, const std::string& text) {
  for (wchar_t unit : WideOf(text)) PostMessageW(GetDlgItem(dialog, id), WM_CHAR, unit, 1);
}

// A button of another process: the posted command, which works while the
// dialog is not the active window.
inline void Click(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The arrow key in the address book list: the next entry, as its text shows.
inline std::string NextBook(HWND dialog) {
  const std::string before = Text(dialog, protocol::kSyncAddressBookId);
  PostMessageW(GetDlgItem(dialog, protocol::kSyncAddressBookId), WM_KEYDOWN, VK_DOWN, 1);
  PostMessageW(GetDlgItem(dialog, protocol::kSyncAddressBookId), WM_KEYUP, VK_DOWN, 0xC0000001);
  std::string now;
  WaitUntil([&] { return (now = Text(dialog, protocol::kSyncAddressBookId)) != before; });
  return now;
}

// Arrows down the list until `name` shows (a single address book found is
// chosen already); false when the list ends first.
inline bool ChooseBook(HWND dialog, const std::string& name, int most = 20) {
  std::string shown = Text(dialog, protocol::kSyncAddressBookId);
  for (int i = 0; i < most && shown != name; ++i) {
    const std::string next = NextBook(dialog);
    if (next == shown) return false;
    shown = next;
  }
  return shown == name;
}

// Every file under `folder` (with its trailing backslash), its subfolders' too.
inline void CollectFiles(const std::string& folder, std::vector<std::string>& files) {
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(WideOf(folder + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = Utf8Of(found.cFileName);
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      CollectFiles(folder + name + "\\", files);
    } else {
      files.push_back(folder + name);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

// The UTF-16 form of `utf8` as bytes, as a file written through the wide
// calls would hold it.
inline std::string Utf16Bytes(const std::string& utf8) {
  const std::wstring wide = WideOf(utf8);
  return std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
}

// The files under `folder` holding `secret` in UTF-8 or UTF-16.
inline std::vector<std::string> FilesHolding(const std::string& folder, const std::string& secret) {
  std::vector<std::string> files;
  CollectFiles(folder, files);
  const std::string utf16 = Utf16Bytes(secret);
  std::vector<std::string> holding;
  for (const std::string& file : files) {
    const std::string bytes = ReadFileBytes(file);
    if (bytes.find(secret) != std::string::npos || bytes.find(utf16) != std::string::npos) holding.push_back(file);
  }
  return holding;
}

}  // namespace zentalo::testing::sync_dialog
