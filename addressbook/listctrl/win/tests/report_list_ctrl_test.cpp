// The report list, its header and its tooltip on real windows, driven by
// the mouse and key messages a user's input makes.
#include "addressbook/listctrl/win/report_list_ctrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scoped_handle.h"
#include "platform/window.h"
#include "tests/support/wait.h"

namespace {

using namespace zentalo::addressbook;

using zentalo::platform::MessageMapEntry;

// The owner: a visible window holding the list, with rows of texts by id.
class Owner : public zentalo::platform::MessageMapped<Owner>, public CellTextSource {
 public:
  static const MessageMapEntry<Owner> kMessageMap[];
  std::vector<std::vector<std::string>> texts;  // [itemData - 1][column id]

  std::string_view CellText(int, int columnId, std::uint32_t itemData, std::string&) override {
    if (itemData == 0 || itemData > texts.size()) return {};
    const auto& row = texts[itemData - 1];
    return columnId >= 0 && static_cast<std::size_t>(columnId) < row.size() ? row[static_cast<std::size_t>(columnId)]
                                                                            : std::string_view();
  }
};

const MessageMapEntry<Owner> Owner::kMessageMap[] = {
    {0, nullptr},
};

class ReportListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(owner.Create("ZentaloListOwner", "list", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 0, 700, 400));
    owner.texts = {{"1", "Young", "Zoe", "12"}, {"2", "adams", "Al", "-5"}, {"3", "Adams", "Bob", "12abc"}};
    ASSERT_TRUE(list.Create(owner.hwnd(), 1000, RECT{0, 0, 680, 360}));
    list.SetCellTextSource(&owner);
    ColumnLayout& layout = list.NewColumnLayout();
    layout.DefineColumn(0, std::string(), std::nullopt, 0, 40, kColumnLeadMark, -1, std::nullopt);
    layout.DefineColumn(1, std::string("Last"), std::nullopt, 0, 100, kColumnSortable, -1, std::nullopt);
    layout.DefineColumn(2, std::string("First"), std::nullopt, 0, 100, kColumnSortable | kColumnFixedWidth, -1,
                        std::nullopt);
    layout.DefineColumn(3, std::string("Number"), std::nullopt, 0, 100, kColumnSortable | kColumnNumeric, -1,
                        std::nullopt);
    layout.SetShownColumns({0, 1, 2, 3});
    list.ApplyColumnLayout();
    list.AppendRows({1, 2, 3});
    SetForegroundWindow(owner.hwnd());
    SetFocus(list.hwnd());
    UpdateWindow(owner.hwnd());
  }
  void TearDown() override {
    list.Destroy();
    owner.Destroy();
  }

  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (int i = 0; i < list.ColumnCount(); ++i) {
      char text[64] = {};
      LVCOLUMNA column{};
      column.mask = LVCF_TEXT;
      column.pszText = text;
      column.cchTextMax = sizeof text;
      SendMessageA(list.hwnd(), LVM_GETCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
      captions.push_back(text);
    }
    return captions;
  }
  int ColumnLeft(int position) {
    int x = 0;
    for (int i = 0; i < position; ++i) x += static_cast<int>(SendMessageA(list.hwnd(), LVM_GETCOLUMNWIDTH, i, 0));
    return x;
  }
  int Width(int position) { return static_cast<int>(SendMessageA(list.hwnd(), LVM_GETCOLUMNWIDTH, position, 0)); }
  // Presses on the middle of header item `source`, moves and lets go at x.
  void Drag(int source, int toX) {
    HWND header = list.header().hwnd();
    const int from = ColumnLeft(source) + Width(source) / 2;
    SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, 5));
    SendMessageA(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from + 8, 5));
    SendMessageA(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(toX, 5));
    SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(toX, 5));
  }
  // Drags the divider right of `position` so that the column would get
  // `width` pixels.
  void DragDivider(int position, int width) {
    HWND header = list.header().hwnd();
    const int x = ColumnLeft(position) + Width(position) - 1;
    const int to = x + width - Width(position);
    SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
    SendMessageA(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, 5));
    SendMessageA(header, WM_LBUTTONUP, 0, MAKELPARAM(to, 5));
  }
  std::vector<std::string> ColumnTexts(int position) {
    std::vector<std::string> texts;
    for (int row = 0; row < list.RowCount(); ++row) texts.push_back(list.GetCellText(row, position));
    return texts;
  }

  Owner owner;
  CReportListCtrl list;
};

TEST_F(ReportListTest, HeaderDragMovesColumnsButNeverTheLeadColumn) {
  // "Number" onto the left half of "Last": it goes in front of it.
  Drag(3, ColumnLeft(1) + 10);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"", "Number", "Last", "First"}));
  EXPECT_EQ(list.ColumnIdAt(1), 3);
  EXPECT_EQ(list.GetCellText(0, 1), "12");  // the texts travel with the id

  // The lead column stays where it is; nothing goes in front of it.
  Drag(0, ColumnLeft(3) + 10);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"", "Number", "Last", "First"}));
  Drag(3, 5);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"", "First", "Number", "Last"}));
  // Onto itself or the position right after it: no change.
  Drag(2, ColumnLeft(3) + 10);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"", "First", "Number", "Last"}));
  EXPECT_FALSE(list.header().dragging());
}

TEST_F(ReportListTest, SortedColumnMarkFollowsItsColumn) {
  list.SetContextColumn(1);
  list.SortContextColumn(true);
  EXPECT_EQ(list.header().sortColumn(), 1);
  Drag(1, ColumnLeft(4) + 10);  // "Last" past the end
  EXPECT_EQ(Captions(), (std::vector<std::string>{"", "First", "Number", "Last"}));
  EXPECT_EQ(list.header().sortColumn(), 3);
  Drag(2, ColumnLeft(1) + 5);  // "Number" in front of "First": "Last" stays last
  EXPECT_EQ(Captions(), (std::vector<std::string>{"", "Number", "First", "Last"}));
  EXPECT_EQ(list.header().sortColumn(), 3);
  Drag(3, ColumnLeft(1) + 5);  // and in front of "Number"
  EXPECT_EQ(list.header().sortColumn(), 1);
}

TEST_F(ReportListTest, WidthsKeepTheirMinimumAndFixedColumnsTheirWidth) {
  DragDivider(1, 10);  // "Last" to 10 pixels: refused
  EXPECT_EQ(Width(1), 100);
  DragDivider(1, 20);  // to 20: fine
  EXPECT_EQ(Width(1), 20);
  DragDivider(0, 4);  // the lead column may get narrower
  EXPECT_EQ(Width(0), 4);
  DragDivider(2, 150);  // fixed width
  EXPECT_EQ(Width(2), 100);
}

TEST_F(ReportListTest, SortsStablyAndKeepsTheSelectionOnItsRow) {
  list.SelectRow(0);  // Young
  list.SetContextColumn(-1);
  list.SortContextColumn(true);
  EXPECT_EQ(ColumnTexts(1), (std::vector<std::string>{"Young", "adams", "Adams"}));
  list.SetContextColumn(1);
  list.SortContextColumn(true);  // "adams" and "Adams" are equal: their order stays
  EXPECT_EQ(ColumnTexts(1), (std::vector<std::string>{"adams", "Adams", "Young"}));
  EXPECT_EQ(list.SelectedRow(), 2);
  list.SetContextColumn(3);  // numeric, descending: 12abc and 12 are both 12 and keep their order
  list.SortContextColumn(false);
  EXPECT_EQ(ColumnTexts(3), (std::vector<std::string>{"12abc", "12", "-5"}));
  list.SetListStyle(RLS_SORTING, 0);
  list.SetContextColumn(1);
  list.SortContextColumn(true);
  EXPECT_EQ(ColumnTexts(3), (std::vector<std::string>{"12abc", "12", "-5"}));
}

TEST_F(ReportListTest, HitTestFindsRowAndColumn) {
  const RECT cell = list.CellRect(1, 2);
  const POINT inside{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  const CReportListCtrl::Cell hit = list.HitTestCell(inside);
  EXPECT_EQ(hit.row, 1);
  EXPECT_EQ(hit.column, 2);
  const RECT last = list.CellRect(2, 1);
  EXPECT_EQ(list.HitTestCell(POINT{inside.x, last.bottom + 20}).row, -1);
}

TEST_F(ReportListTest, TooltipShowsExactlyWhenTheTextIsClipped) {
  SIZE extent{};
  {
    const zentalo::platform::WindowDc dc(list.hwnd());
    HGDIOBJ old = SelectObject(dc.get(), reinterpret_cast<HFONT>(SendMessageA(list.hwnd(), WM_GETFONT, 0, 0)));
    GetTextExtentPoint32A(dc.get(), "Young", 5, &extent);
    SelectObject(dc.get(), old);
  }
  auto hover = [&](int width) {
    list.tip().visible() ? const_cast<CCellTip&>(list.tip()).Hide() : void();
    SendMessageA(list.hwnd(), LVM_SETCOLUMNWIDTH, 1, width);
    const RECT cell = list.CellRect(0, 1);
    SetFocus(list.hwnd());
    SendMessageA(list.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(cell.left + 3, (cell.top + cell.bottom) / 2));
    return list.tip().visible();
  };
  // Margin 5 on each side: the text fits when the cell is 13 pixels wider.
  EXPECT_FALSE(hover(extent.cx + 13));
  EXPECT_TRUE(hover(extent.cx + 12));
  EXPECT_EQ(list.tip().text(), "Young");

  // A click on the tip hides it and reaches the cell under it.
  RECT tipRect{};
  GetWindowRect(list.tip().hwnd(), &tipRect);
  SendMessageA(list.tip().hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  EXPECT_FALSE(list.tip().visible());
  EXPECT_TRUE(zentalo::testing::WaitUntil([&] { return list.SelectedRow() == 0; }, std::chrono::seconds(5)));
}

TEST_F(ReportListTest, CellFormatsFromTheOwner) {
  CellInfo info;
  info.flags = kCellBold | kCellUnderline;
  EXPECT_EQ(list.FontFor(info), list.FontFor(CellInfo{0, 0, 0, 0, 0, kCellBold, 0, nullptr}));
  EXPECT_NE(list.FontFor(info), list.FontFor(CellInfo{0, 0, 0, 0, 0, kCellUnderline, 0, nullptr}));
  info.flags = kCellFont | kCellBold;
  info.font = list.normalFont();
  EXPECT_EQ(list.FontFor(info), list.normalFont());

  // The owner's handler is asked while rows paint.
  int handled = 0;
  list.SetCellInfoHandler([&](HWND from, CellInfo& asked) {
    EXPECT_EQ(from, owner.hwnd());
    EXPECT_EQ(asked.controlId, 1000);
    ++handled;
    return LRESULT{0};
  });
  InvalidateRect(list.hwnd(), nullptr, TRUE);
  UpdateWindow(list.hwnd());
  EXPECT_GE(handled, 3);
}

// The list view's Unicode text request: the text is cut to the caller's
// buffer and NUL-ended inside it; no size leaves the buffer untouched, and
// nothing is ever written past it.
TEST_F(ReportListTest, UnicodeTextRequestKeepsToTheCallersBuffer) {
  struct Case {
    int cchTextMax;
    const wchar_t* expected;  // nullptr: the buffer stays as it was
  };
  const Case cases[] = {
      {-1, nullptr}, {0, nullptr}, {1, L""}, {2, L"Y"}, {5, L"Youn"}, {6, L"Young"}, {16, L"Young"},
  };
  constexpr wchar_t kUntouched = L'#';
  constexpr wchar_t kGuard = L'!';
  for (const Case& c : cases) {
    const std::size_t room = c.cchTextMax > 0 ? static_cast<std::size_t>(c.cchTextMax) : 0;
    std::vector<wchar_t> buffer(room + 1, kUntouched);
    buffer[room] = kGuard;
    NMLVDISPINFOW request{};
    request.hdr.hwndFrom = list.hwnd();
    request.hdr.idFrom = 1000;
    request.hdr.code = LVN_GETDISPINFOW;
    request.item.mask = LVIF_TEXT;
    request.item.iItem = 0;
    request.item.iSubItem = 1;  // "Young"
    request.item.pszText = buffer.data();
    request.item.cchTextMax = c.cchTextMax;
    SendMessageW(list.hwnd(), zentalo::platform::kReflectBase + WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&request));
    EXPECT_EQ(buffer[room], kGuard) << c.cchTextMax;
    if (c.expected == nullptr) {
      for (std::size_t i = 0; i < room; ++i) EXPECT_EQ(buffer[i], kUntouched) << c.cchTextMax;
    } else {
      EXPECT_EQ(std::wstring(buffer.data()), std::wstring(c.expected)) << c.cchTextMax;
    }
  }
}

}  // namespace
