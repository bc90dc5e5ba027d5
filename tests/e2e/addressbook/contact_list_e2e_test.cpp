// The contact list read from outside the process as a screen reader reads
// it: captions, cells, the sort, and the layout kept between runs.
#include "tests/e2e/addressbook/book_session.h"

#include <commctrl.h>

namespace zentalo::testing {
namespace {

using namespace zentalo::addressbook;

class ContactListE2E : public BookSession {
 protected:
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
    const int to = middle(target) - widths[static_cast<std::size_t>(target)] / 4;
    HWND header = view.header();
    const int from = middle(source);
    PostMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, 5));
    PostMessageA(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from - 10, 5));
    PostMessageA(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, 5));
    PostMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(to, 5));
  }
};

TEST_F(ContactListE2E, SortedRowsNumberedFromTheTopAndTheLayoutKeptBetweenRuns) {
  const std::vector<Person> contacts{
      Contact("Zoe", "", "Young", "Bath"),
      Contact("Al", "B", "Adams", "Leeds", "1 High St\r\nFlat 2"),
      Contact("Bob", "", "Adams", "Derby"),
      Contact("Al", "A", "Adams", "York"),
      Contact("Cy", "", "Brown", "Acton"),
  };
  WriteContacts(contacts);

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
