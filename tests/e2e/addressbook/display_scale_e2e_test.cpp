// The address book on a screen of 144 DPI (150 %), started and read from
// outside as at 96: the toolbar, the search box, the rows and the columns
// grow in proportion, and the layout file keeps the widths it had.
#include "tests/e2e/addressbook/book_session.h"

#include <commctrl.h>

#include "common/dpi_scale.h"
#include "common/protocol/address_book_controls.h"
#include "platform/scoped_handle.h"

namespace zentalo::testing {
namespace {

using namespace zentalo::addressbook;

constexpr char kDesktopKey[] = "Control Panel\\Desktop";
constexpr char kDpiValue[] = "LogPixels";

// The user's DPI setting, which a program reads when it starts; put back as
// it was when the test ends.
class DpiSetting {
 public:
  DpiSetting() {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key,
                    nullptr);
    key_.reset(key);
    DWORD size = sizeof saved_;
    hadValue_ = RegQueryValueExA(key_.get(), kDpiValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&saved_),
                                 &size) == ERROR_SUCCESS;
  }
  ~DpiSetting() {
    if (hadValue_) {
      Set(saved_);
    } else {
      RegDeleteValueA(key_.get(), kDpiValue);
    }
  }
  DpiSetting(const DpiSetting&) = delete;
  DpiSetting& operator=(const DpiSetting&) = delete;

  bool Set(DWORD dpi) {
    return RegSetValueExA(key_.get(), kDpiValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi) ==
           ERROR_SUCCESS;
  }

 private:
  platform::ScopedRegKey key_;
  DWORD saved_ = 0;
  bool hadValue_ = false;
};

// What a screen reader and a ruler see of the window.
struct Measures {
  int buttonWidth = 0;
  int buttonHeight = 0;
  int searchBoxWidth = 0;
  int searchBoxHeight = 0;
  int rowHeight = 0;
  std::vector<int> columnWidths;
};

class DisplayScaleE2E : public BookSession {
 protected:
  Measures Measure(HWND list) {
    Measures measures;
    HWND toolbar = FindWindowExA(frame, nullptr, TOOLBARCLASSNAMEA, nullptr);
    EXPECT_NE(toolbar, nullptr);
    const LRESULT size = SendMessageA(toolbar, TB_GETBUTTONSIZE, 0, 0);
    measures.buttonWidth = LOWORD(size);
    measures.buttonHeight = HIWORD(size);
    RECT box{};
    GetWindowRect(GetDlgItem(toolbar, protocol::kSearchBoxId), &box);
    measures.searchBoxWidth = box.right - box.left;
    measures.searchBoxHeight = box.bottom - box.top;
    RemoteListView view(list);
    EXPECT_TRUE(view.ok());
    measures.rowHeight = view.RowHeight();
    measures.columnWidths = view.Widths();
    return measures;
  }
  std::vector<int> StoredWidths() const {
    std::vector<int> widths;
    for (int n = 0; n < 27; ++n) {
      widths.push_back(GetPrivateProfileIntA("ColumnsList", ("ColDef_width_" + std::to_string(n)).c_str(), -1,
                                             settingsFile.c_str()));
    }
    return widths;
  }
};

TEST_F(DisplayScaleE2E, At144DpiEverythingGrowsByHalfAndTheLayoutFileKeepsItsWidths) {
  WriteContacts({Contact("Al", "B", "Adams", "Leeds"), Contact("Cy", "", "Brown", "Acton")});
  DpiSetting dpi;
  ASSERT_TRUE(dpi.Set(96));
  HWND list = StartAndShow();
  ASSERT_NE(list, nullptr);
  const Measures at96 = Measure(list);
  Close();
  const std::vector<int> stored = StoredWidths();
  ASSERT_EQ(stored.size(), 27u);

  ASSERT_TRUE(dpi.Set(144));
  list = StartAndShow();
  ASSERT_NE(list, nullptr);
  const Measures at144 = Measure(list);
  Close();

  EXPECT_EQ(at144.buttonWidth, ScaleToDpi(at96.buttonWidth, 144));
  EXPECT_EQ(at144.buttonHeight, ScaleToDpi(at96.buttonHeight, 144));
  EXPECT_EQ(at144.searchBoxWidth, ScaleToDpi(at96.searchBoxWidth, 144));
  EXPECT_EQ(at144.searchBoxHeight, ScaleToDpi(at96.searchBoxHeight, 144));
  EXPECT_EQ(at144.rowHeight, ScaleToDpi(at96.rowHeight, 144));
  ASSERT_EQ(at144.columnWidths.size(), at96.columnWidths.size());
  for (std::size_t i = 0; i < at96.columnWidths.size(); ++i) {
    EXPECT_EQ(at144.columnWidths[i], ScaleToDpi(at96.columnWidths[i], 144)) << "column " << i;
  }
  // Saved again at 144 DPI, the widths read back as they were.
  EXPECT_EQ(StoredWidths(), stored);
}

}  // namespace
}  // namespace zentalo::testing
