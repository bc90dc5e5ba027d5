// The real Zentalo.exe in a folder of its own, beside a stand-in for the
// companion's call status window, shown the way the companion shows it and
// read from outside the process as a screen reader reads it.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "addressbook/store/contact_file.h"
#include "common/win/command_channel.h"
#include "tests/support/child_process.h"
#include "tests/support/remote_list_view.h"
#include "tests/support/test_files.h"
#include "tests/support/wait.h"

namespace zentalo::testing {
namespace {

HWND FindMainFrame() { return FindWindowA("ZentaloMainFrame", "Zentalo"); }

CPerson Contact(const char* first, const char* middle, const char* last, const char* city,
                const char* street = "") {
  CPerson person;
  person.Set(CPerson::FirstName, first);
  person.Set(CPerson::MiddleName, middle);
  person.Set(CPerson::LastName, last);
  person.Set(CPerson::HomeCity, city);
  person.Set(CPerson::HomeStreet, street);
  return person;
}

class ContactListE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WaitUntil([] { return FindCallStatusWindow() == nullptr && FindMainFrame() == nullptr; }));
    exe = temp.path() + "Zentalo.exe";
    ASSERT_TRUE(CopyFileTo(BinaryFolder() + "Zentalo.exe", exe));
    ASSERT_TRUE(companion.Start(BinaryFolder() + "channel_receiver.exe", "\"" + temp.path() + "log.txt\""));
    ASSERT_TRUE(WaitUntil([] { return FindCallStatusWindow() != nullptr; }));
  }
  void TearDown() override {
    PostMessageA(FindCallStatusWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(companion.WaitForExit(10000));
  }
  // Starts the address book and shows it as the companion does; returns its
  // contact list.
  HWND StartAndShow() {
    EXPECT_TRUE(book.Start(exe, "/release2.01 /userid 21"));
    HWND frame = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (frame = FindMainFrame()) != nullptr; }));
    if (frame == nullptr) return nullptr;
    ShowWindow(frame, SW_SHOWNORMAL);
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    HWND list = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
      HWND view = FindWindowExA(frame, nullptr, "ZentaloAddressView", nullptr);
      list = view != nullptr ? GetDlgItem(view, 1000) : nullptr;
      return list != nullptr && IsWindowVisible(list);
    }));
    return list;
  }
  void Close() {
    SendCommand(FindAddressBookWindow(), "CLOSE");
    DWORD code = 999;
    EXPECT_TRUE(book.WaitForExit(15000, &code));
    EXPECT_EQ(code, 0u);
  }
  // Column `column` of every row, top to bottom.
  static std::vector<std::string> Column(const RemoteListView& view, int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < view.RowCount(); ++row) cells.push_back(view.CellText(row, column));
    return cells;
  }
  // Drags the header item at `source` onto the one at `target` with the
  // mouse, as a user does.
  static void DragColumn(const RemoteListView& view, int source, int target) {
    const std::vector<int> widths = view.Widths();
    auto middle = [&](int position) {
      int x = 0;
      for (int i = 0; i < position; ++i) x += widths[static_cast<std::size_t>(i)];
      return x + widths[static_cast<std::size_t>(position)] / 2;
    };
    // Onto the left half of the target: it goes in front of that column.
    int to = middle(target) - widths[static_cast<std::size_t>(target)] / 4;
    HWND header = view.header();
    const int from = middle(source);
    PostMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, 5));
    PostMessageA(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from - 10, 5));
    PostMessageA(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, 5));
    PostMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(to, 5));
  }

  TempFolder temp;
  std::string exe;
  std::string contactFile = temp.path() + "Contacts$21.dat";
  std::string settingsFile = temp.path() + "ZentaloPlugin$21.ini";
  ChildProcess companion;
  ChildProcess book;
};

TEST_F(ContactListE2E, SortedRowsNumberedFromTheTopAndTheLayoutKeptBetweenRuns) {
  const std::vector<CPerson> contacts{
      Contact("Zoe", "", "Young", "Bath"),
      Contact("Al", "B", "Adams", "Leeds", "1 High St\r\nFlat 2"),
      Contact("Bob", "", "Adams", "Derby"),
      Contact("Al", "A", "Adams", "York"),
      Contact("Cy", "", "Brown", "Acton"),
  };
  std::string bytes;
  ASSERT_TRUE(WriteContactFile(contacts, bytes));
  ASSERT_TRUE(WriteFileBytes(contactFile, bytes));

  HWND list = StartAndShow();
  ASSERT_NE(list, nullptr);
  {
    RemoteListView view(list);
    ASSERT_TRUE(view.ok());
    const std::vector<std::string> captions = view.Captions();
    ASSERT_EQ(captions.size(), 27u);
    EXPECT_EQ(std::vector<std::string>(captions.begin(), captions.begin() + 8),
              (std::vector<std::string>{"", "Last Name", "First Name", "Middle Name", "Nickname", "E-mail Address",
                                        "Home Street", "Home City"}));
    EXPECT_EQ(captions.back(), "Work Web Page");
    ASSERT_EQ(view.RowCount(), 5);
    // Last, then First, then Middle name; the numbers run from the top.
    EXPECT_EQ(Column(view, 0), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Column(view, 1), (std::vector<std::string>{"Adams", "Adams", "Adams", "Brown", "Young"}));
    EXPECT_EQ(Column(view, 2), (std::vector<std::string>{"Al", "Al", "Bob", "Cy", "Zoe"}));
    EXPECT_EQ(Column(view, 3), (std::vector<std::string>{"A", "B", "", "", ""}));
    // Only the first line of a two-line street.
    EXPECT_EQ(view.CellText(1, 6), "1 High St");

    // The user drags "Home City" in front of "Last Name".
    DragColumn(view, 7, 1);
    EXPECT_TRUE(WaitUntil([&] { return view.Captions()[1] == "Home City"; }));
    EXPECT_EQ(view.Captions()[2], "Last Name");
    EXPECT_EQ(view.CellText(0, 1), "York");  // the cells moved with their column
  }
  Close();
  EXPECT_EQ(GetPrivateProfileIntA("ColumnsList", "NumDef", -1, settingsFile.c_str()), 27);
  EXPECT_EQ(GetPrivateProfileIntA("ColumnsList", "DefColId 1", -1, settingsFile.c_str()), 7);
  EXPECT_EQ(GetPrivateProfileIntA("ColumnsList", "DefColId 2", -1, settingsFile.c_str()), 1);
  EXPECT_EQ(GetPrivateProfileIntA("ColumnsList", "DefNum", -1, settingsFile.c_str()), 27);

  // The next run starts with that layout and sorts by its first three columns.
  list = StartAndShow();
  ASSERT_NE(list, nullptr);
  {
    RemoteListView view(list);
    const std::vector<std::string> captions = view.Captions();
    ASSERT_GE(captions.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(captions.begin(), captions.begin() + 4),
              (std::vector<std::string>{"", "Home City", "Last Name", "First Name"}));
    EXPECT_EQ(Column(view, 1), (std::vector<std::string>{"Acton", "Bath", "Derby", "Leeds", "York"}));
    EXPECT_EQ(Column(view, 0), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  }
  Close();
}

}  // namespace
}  // namespace zentalo::testing
