/*
 * Runs the address book and a command recorder as two child processes, steered through window
 * messages and checked through files. SetUp starts the recorder; a test then writes its contacts,
 * calls StartAndShow, drives menus, sheets and message boxes, and calls Close before it reads what
 * was saved. The helpers find windows by class and title across the whole desktop, so two such
 * sessions must not run side by side. The other processes act in their own time, which is why the
 * helpers wait on a condition rather than look once.
 */
#pragma once

// The real Zentalo.exe in a folder of its own, beside a stand-in for the
// companion's call status window that records every command it receives,
// shown the way the companion shows it and driven from outside.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <string>
#include <vector>

#include "addressbook/store/contact_file.h"
#include "common/protocol/address_book_controls.h"
#include "common/win/command_channel.h"
#include "tests/e2e/channel/hex.h"
#include "tests/support/child_process.h"
#include "tests/support/message_box_probe.h"
#include "tests/support/remote_list_view.h"
#include "tests/support/test_files.h"
#include "tests/support/wait.h"

namespace zentalo::testing {

using addressbook::ContactFileRead;
using addressbook::Person;

inline HWND FindMainFrame() { return FindWindowA(protocol::kAddressBookWindowClass, protocol::kAddressBookWindowTitle); }

inline Person Contact(const char* first, const char* middle, const char* last, const char* city = "",
                       const char* street = "") {
  Person person;
  person.Set(Person::FirstName, first);
  person.Set(Person::MiddleName, middle);
  person.Set(Person::LastName, last);
  person.Set(Person::HomeCity, city);
  person.Set(Person::HomeStreet, street);
  return person;
}

class BookSession : public ::testing::Test {
 protected:
  void SetUp() override {
    // Windows left by an earlier test would be found in place of this one's. A fatal failure in
    // SetUp skips the test body, but TearDown still runs.
    ASSERT_TRUE(WaitUntil([] { return FindCallStatusWindow() == nullptr && FindMainFrame() == nullptr; }));
    exe = temp.path() + "Zentalo.exe";
    ASSERT_TRUE(CopyFileTo(BinaryFolder() + "Zentalo.exe", exe));
    ASSERT_TRUE(companion.Start(BinaryFolder() + "channel_receiver.exe", "\"" + recordPath + "\""));
    // The recorder's window must exist before a test starts the address book, or early commands
    // would have no receiver.
    ASSERT_TRUE(WaitUntil([] { return FindCallStatusWindow() != nullptr; }));
  }
  void TearDown() override {
    PostMessageA(FindCallStatusWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(companion.WaitForExit(10000));
  }
  // Call before StartAndShow. A failed ASSERT leaves only this function; the test itself goes on
  // unless it checks HasFatalFailure.
  void WriteContacts(const std::vector<Person>& contacts) {
    std::string bytes;
    ASSERT_TRUE(WriteContactFile(contacts, bytes));
    ASSERT_TRUE(WriteFileBytes(contactFile, bytes));
  }
  std::vector<Person> ReadContacts() const {
    std::vector<Person> contacts;
    EXPECT_EQ(ReadContactFile(ReadFileBytes(contactFile), contacts), ContactFileRead::kComplete);
    return contacts;
  }
  // Starts the address book and shows it as the companion does; returns its
  // contact list.
  HWND StartAndShow() {
    EXPECT_TRUE(book.Start(exe, "/release2.01 /userid 21"));
    // The condition also stores the window in frame, which Command posts to later.
    EXPECT_TRUE(WaitUntil([&] { return (frame = FindMainFrame()) != nullptr; }));
    if (frame == nullptr) return nullptr;
    ShowWindow(frame, SW_SHOWNORMAL);
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    HWND list = nullptr;
    // The list sits two levels down, frame to view to list, and any level may not exist yet on an
    // early try. On a timeout the result can be null, so callers assert on it.
    EXPECT_TRUE(WaitUntil([&] {
      HWND view = FindWindowExA(frame, nullptr, protocol::kAddressViewWindowClass, nullptr);
      list = view != nullptr ? GetDlgItem(view, protocol::kContactListId) : nullptr;
      return list != nullptr && IsWindowVisible(list);
    }));
    return list;
  }
  void Close() {
    SendCommand(FindAddressBookWindow(), "CLOSE");
    // Starts at a value other than 0, so that an exit code never filled in cannot pass for a clean
    // exit.
    DWORD code = 999;
    EXPECT_TRUE(book.WaitForExit(15000, &code));
    EXPECT_EQ(code, 0u);
  }
  // Every command text the stand-in received, in order.
  std::vector<std::string> Received() const {
    std::vector<std::string> texts;
    // The recorder writes one line of hex for each command, which keeps line breaks inside a
    // command from splitting it.
    for (const std::string& hex : ReadLines(recordPath)) texts.push_back(FromHex(hex));
    return texts;
  }
  // The LOGDATA lines among them.
  std::vector<std::string> Log() const {
    const std::string verb = "LOGDATA ";
    std::vector<std::string> lines;
    for (const std::string& text : Received()) {
      // "LOGDATA AddContact" gives "AddContact"; "OPENURL ..." is passed over.
      if (text.compare(0, verb.size(), verb) == 0) lines.push_back(text.substr(verb.size()));
    }
    return lines;
  }
  // Matches the whole line and reads the record afresh on each call, so it can be used inside
  // WaitUntil. The record spans the whole test: a line logged before a Close still counts after
  // the next StartAndShow.
  bool Logged(const std::string& line) const {
    for (const std::string& l : Log()) {
      if (l == line) return true;
    }
    return false;
  }
  // A menu command or accelerator of the main window.
  void Command(int id) { PostMessageA(frame, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  HWND WaitForSheet() {
    HWND sheet = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (sheet = FindWindowA("#32770", "Properties")) != nullptr; }));
    return sheet;
  }
  bool SheetGone() { return WaitUntil([] { return FindWindowA("#32770", "Properties") == nullptr; }); }
  // The page of `sheet` holding control `id`, turning to page `index` first
  // (a page's controls exist once it has been shown).
  static HWND Page(HWND sheet, int index, int id) {
    SendMessageA(sheet, PSM_SETCURSEL, index, 0);
    HWND found = nullptr;
    WaitUntil([&] {
      // The pages are child windows of the sheet, and the control's id tells them apart. If none
      // holds it before the wait ends, the result is null.
      for (HWND child = GetWindow(sheet, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgItem(child, id) != nullptr) found = child;
      }
      return found != nullptr;
    });
    return found;
  }
  static void Type(HWND sheet, int page, int id, const char* text) {
    HWND pageWindow = Page(sheet, page, id);
    ASSERT_NE(pageWindow, nullptr) << id;
    // Replaces the whole text of the control, and returns only once the control has handled the
    // message.
    SendMessageA(GetDlgItem(pageWindow, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  }
  static std::string Text(HWND sheet, int page, int id) {
    HWND pageWindow = Page(sheet, page, id);
    // GetWindowText does not ask another process's control; the message does.
    char text[256] = {};
    SendMessageA(GetDlgItem(pageWindow, id), WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
  }
  void Answer(int button) {
    HWND box = nullptr;
    // A box can be found before its text is there, so both are awaited.
    ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox("Zentalo")) != nullptr && !MessageBoxText(box).empty(); }));
    AnswerMessageBox(box, button);
    // Without this wait, the next Answer could find the box just dismissed.
    ASSERT_TRUE(WaitUntil([] { return FindMessageBox("Zentalo") == nullptr; }));
  }
  // Column `column` of every row, top to bottom.
  static std::vector<std::string> Column(const RemoteListView& view, int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < view.RowCount(); ++row) cells.push_back(view.CellText(row, column));
    return cells;
  }

  // Must stay ahead of the paths below: members are initialized in order of declaration, and those
  // paths are built from this folder.
  TempFolder temp;
  std::string exe;
  std::string recordPath = temp.path() + "received.txt";
  // The 21 here and in the settings file name is the /userid that StartAndShow passes.
  std::string contactFile = temp.path() + "Contacts$21.dat";
  std::string settingsFile = temp.path() + "ZentaloPlugin$21.ini";
  ChildProcess companion;
  ChildProcess book;
  HWND frame = nullptr;
};

}  // namespace zentalo::testing
