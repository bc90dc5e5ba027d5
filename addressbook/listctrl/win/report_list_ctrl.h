#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/listctrl/column_layout.h"
#include "addressbook/listctrl/row_model.h"
#include "addressbook/listctrl/win/cell_tip.h"
#include "addressbook/listctrl/win/report_header_ctrl.h"
#include "platform/controls/list_view.h"
#include "platform/scoped_handle.h"
#include "platform/window.h"

namespace zentalo::addressbook {

// Style bits of CReportListCtrl.
inline constexpr DWORD RLS_FILL_WIDTH = 0x0001;     // rows, selection and lines reach the client's width
inline constexpr DWORD RLS_VERT_LINES = 0x0002;     // a grid line right of every cell
inline constexpr DWORD RLS_HORZ_LINES = 0x0004;     // a grid line under every row
inline constexpr DWORD RLS_SORTING = 0x0008;        // SortContextColumn works
inline constexpr DWORD RLS_CELL_FORMAT = 0x0010;    // the owner is asked for every cell's font and colour
inline constexpr DWORD RLS_IMAGE_COLUMNS = 0x0020;  // image columns draw images
inline constexpr DWORD RLS_CELL_TIPS = 0x0100;      // clipped cells show their text in a tooltip
inline constexpr DWORD RLS_ENTER_NOTIFY = 0x0800;   // Enter reports a double click to the owner
inline constexpr DWORD RLS_SCROLLBARS = 0x2000;     // both scroll bars always shown
inline constexpr DWORD RLS_FOCUS_CELL = 0x4000;     // the focus cell stands out inside the selection
inline constexpr DWORD RLS_DEFAULT_STYLE = RLS_FILL_WIDTH | RLS_VERT_LINES | RLS_HORZ_LINES | RLS_SORTING |
                                          RLS_CELL_FORMAT | RLS_IMAGE_COLUMNS | RLS_CELL_TIPS | RLS_ENTER_NOTIFY |
                                          RLS_SCROLLBARS | RLS_FOCUS_CELL;

// The owner's answer about one cell (operation 0, the format query).
struct CellInfo {
  int operation = 0;
  int controlId = 0;
  int row = 0;
  int columnId = 0;
  std::uint32_t itemData = 0;
  // In/out: 0x1 bold, 0x2 italic, 0x4 underlined, 0x8 `font`, 0x10 `textColor`.
  std::uint32_t flags = 0;
  COLORREF textColor = 0;
  HFONT font = nullptr;
};
inline constexpr std::uint32_t kCellBold = 0x1;
inline constexpr std::uint32_t kCellItalic = 0x2;
inline constexpr std::uint32_t kCellUnderline = 0x4;
inline constexpr std::uint32_t kCellFont = 0x8;
inline constexpr std::uint32_t kCellTextColor = 0x10;

// The owner's cell texts. The control stores none: every text is asked for
// when it is painted, sorted on or read by the list view.
class CellTextSource {
 public:
  virtual ~CellTextSource() = default;
  // The text of the cell at `row` in the column with `columnId`; the view
  // may point into `scratch` or into the owner's own data, and stays valid
  // until the next call. Row -1 asks for a sortable column's text by the
  // item data alone.
  virtual std::string_view CellText(int row, int columnId, std::uint32_t itemData, std::string& scratch) = 0;
};

// A report list of owner-drawn, fixed-height rows under a header the user
// can rearrange, one column per shown column of its ColumnLayout. The list
// view keeps selection, focus and scrolling; the rows themselves live in a
// RowModel, so that a hundred thousand of them load and sort at once. The
// painting is in report_list_paint.cpp, the columns and the header's glue
// in report_list_columns.cpp.
class CReportListCtrl : public zentalo::platform::MessageMapped<CReportListCtrl> {
 public:
  using CellInfoHandler = std::function<LRESULT(HWND owner, CellInfo& info)>;

  CReportListCtrl();
  ~CReportListCtrl() override;

  // Creates the list view in report view and takes over its header.
  bool Create(HWND parent, int id, const RECT& rect);
  // Takes over the list view's header window, creates the hidden tooltip
  // and clips children and siblings.
  bool AttachHeader();

  ColumnLayout& NewColumnLayout();
  ColumnLayout* GetColumnLayout() { return layout_.get(); }
  void ApplyColumnLayout();
  // Rebuilds the columns from `layout`'s shown list; false without header.
  bool ApplyLayout(const ColumnLayout& layout);
  // Reads the header's order and widths back into `layout`.
  bool CaptureLayout(ColumnLayout& layout) const;

  // Position flags 0 repaint the whole control; others reposition in place.
  void SetListStyle(DWORD remove, DWORD add, UINT positionFlags = 0);
  void SetRowHeight(int height);
  int rowHeight() const { return rowHeight_; }
  void SetCellInfoHandler(CellInfoHandler handler) { cellInfoHandler_ = std::move(handler); }
  void SetCellTextSource(CellTextSource* source) { textSource_ = source; }

  void SetContextColumn(int position) { contextColumn_ = position; }
  int contextColumn() const { return contextColumn_; }
  int focusColumn() const { return focusColumn_; }
  // Sorts the rows stably by the context column's cell texts.
  void SortContextColumn(bool ascending);

  // Whether SortContextColumn sorts by the column at `position`.
  bool SortsColumnAt(int position) const;
  // The level SortContextColumn gives the column at `position`.
  RowModel::SortLevel LevelAt(int position, bool ascending) const;
  // The levels the rows are in order of (RowModel::order).
  const std::vector<RowModel::SortLevel>& rowOrder() const { return rows_.order(); }

  // Rows. Appends many rows at once (no repaint per row).
  void AppendRows(const std::vector<std::uint32_t>& itemData);
  void DeleteAllRows();
  // Zentalo's own: a few rows changed, put in their places of the order the
  // rows are in (RowModel::Insert, Reposition, RemoveAndRenumber), with no
  // sort of them all. Selection and focus stay on their rows.
  void InsertRows(const std::vector<std::uint32_t>& itemData);
  void RowChanged(std::uint32_t itemData);
  void RemoveAndRenumber(std::uint32_t itemData);
  void ReserveRows(std::size_t count) { rows_.Reserve(count); }
  int RowCount() const { return rows_.Count(); }
  // Every row, those a filter hides too.
  int TotalRowCount() const { return rows_.TotalCount(); }
  // Zentalo's own: shows only the rows `filter` shows (nullptr: all) and
  // asks it again after every sort. Selection and focus stay on their rows
  // when those stay shown; the selected row is scrolled into view.
  void SetRowFilter(const RowFilter* filter);
  // The filter's answers changed: the shown rows are chosen again.
  void Refilter() { SetRowFilter(filterOf_); }
  std::uint32_t ItemData(int row) const;
  // The first row carrying `itemData`, or -1.
  int FindRow(std::uint32_t itemData) const;
  int SelectedRow() const;
  void SelectRow(int row);

  // The row and column position under a client point; row -1 when none.
  struct Cell {
    int row = -1;
    int column = -1;
  };
  Cell HitTestCell(POINT point) const;
  std::string GetCellText(int row, int column) const;
  int ColumnIdAt(int position) const;
  int ColumnCount() const { return static_cast<int>(columnIds_.size()); }
  // The rectangle of a cell in client coordinates.
  RECT CellRect(int row, int column) const;

  // The header's column-move function: the column at `source` goes in
  // front of the one at `drop`.
  void MoveColumn(int source, int drop);

  // The font a cell is drawn in for the owner's answer: the owner's font,
  // else bold, else italic, else underlined, else normal; never combined.
  HFONT FontFor(const CellInfo& info) const;
  HFONT normalFont() const { return normalFont_.get(); }

  // For tests: the tooltip's window, whether it is shown.
  const CCellTip& tip() const { return tip_; }
  CReportHeaderCtrl& header() { return header_; }

  static const zentalo::platform::MessageMapEntry<CReportListCtrl> kMessageMap[];

 protected:
  // The owner's answer for one cell's format; false when it did not answer.
  bool AskCellFormat(int row, int columnId, std::uint32_t itemData, CellInfo& info) const;
  HWND owner() const { return GetParent(hwnd()); }
  zentalo::platform::ListView View() const { return zentalo::platform::ListView(hwnd()); }

 private:
  LRESULT OnMeasureItem(WPARAM, LPARAM lParam);
  LRESULT OnDrawItem(WPARAM, LPARAM lParam);
  LRESULT OnGetDispInfoW(WPARAM, LPARAM lParam);
  LRESULT OnClick(WPARAM, LPARAM);
  LRESULT OnListKeyDown(WPARAM, LPARAM lParam);
  LRESULT OnHeaderNotify(WPARAM, LPARAM lParam);
  LRESULT OnKeyDown(WPARAM, LPARAM);
  LRESULT OnTakeFocus(WPARAM, LPARAM);
  LRESULT OnScroll(WPARAM, LPARAM);
  LRESULT OnMouseMove(WPARAM, LPARAM);
  LRESULT OnKillFocus(WPARAM, LPARAM);
  LRESULT OnSize(WPARAM, LPARAM);
  LRESULT OnPaint(WPARAM, LPARAM);
  LRESULT OnSetTextBkColor(WPARAM, LPARAM);
  LRESULT OnNcDestroy(WPARAM, LPARAM);

  std::string_view Text(int row, int columnId, std::string& scratch) const;
  // The cell texts by item data, for placing rows in their order.
  RowModel::ItemText ItemText() const;
  // The marks the list view holds, and putting them on other rows.
  RowModel::Marks CurrentMarks() const;
  void PlaceMarks(const RowModel::Marks& marks, bool hadSelection);
  void SetItemStateOf(int row, UINT mask, UINT state);
  // What drawing a row needs of each shown column, in display order.
  struct PaintColumn {
    int width = 0;
    int format = 0;
  };
  // Read from the list view once per paint rather than once per cell:
  // each such message also passes through the header, and a paint of a
  // few dozen rows would send thousands of them.
  std::vector<PaintColumn> ReadPaintColumns() const;
  void DrawRow(const DRAWITEMSTRUCT& item, const std::vector<PaintColumn>& columns);
  void RefreshItemCount();
  void RepaintCell(int row, int column);
  void ScrollColumnIntoView(int column);
  // `columns`: the shown columns as a paint just read them; read anew
  // when there are none.
  void ShowScrollBarsAlways(const std::vector<PaintColumn>* columns = nullptr);
  void TriggerTip(POINT point);
  bool ColumnInMask(std::uint32_t mask, int column) const;
  void ResetMasks();
  // A column id's bit in the per-column sets below.
  static std::uint32_t ColumnBit(int id) { return std::uint32_t{1} << (static_cast<unsigned>(id) % 32u); }

  DWORD style_ = RLS_DEFAULT_STYLE;
  std::unique_ptr<ColumnLayout> layout_;
  CellInfoHandler cellInfoHandler_;
  CellTextSource* textSource_ = nullptr;
  int contextColumn_ = -1;
  int focusColumn_ = -1;
  int rowHeight_ = 17;
  // The columns as the paint in progress read them.
  std::vector<PaintColumn> paintColumns_;
  bool painting_ = false;

  // Per-column sets of ids (bit id % 32).
  std::uint32_t numericMask_ = 0;
  std::uint32_t valueMask_ = 0;
  std::uint32_t imageMask_ = 0;

  zentalo::platform::ScopedFont normalFont_;
  zentalo::platform::ScopedFont boldFont_;
  zentalo::platform::ScopedFont underlineFont_;
  zentalo::platform::ScopedFont italicFont_;
  zentalo::platform::ScopedPen gridPen_;
  COLORREF rowBackground_;
  COLORREF selectionBackground_;

  RowModel rows_;
  const RowFilter* filterOf_ = nullptr;
  // The id of the column at each position, in step with the list view.
  std::vector<int> columnIds_;
  CReportHeaderCtrl header_;
  CCellTip tip_;
  bool fixingScrollBars_ = false;
};

}  // namespace zentalo::addressbook
