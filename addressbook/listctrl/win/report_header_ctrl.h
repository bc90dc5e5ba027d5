#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/controls/list_view.h"
#include "platform/window.h"

namespace zentalo::addressbook {

// The list's header: draws every item itself, lets the user drag a column
// to another place (a red triangle marks where it will land; the lead
// column stays first) and keeps fixed-width columns and a 16-pixel minimum.
class CReportHeaderCtrl : public zentalo::platform::MessageMapped<CReportHeaderCtrl> {
 public:
  // Moves the column at the first position in front of the one at the second.
  using ColumnMover = std::function<void(int source, int drop)>;
  // Whether the column at a position may not be resized.
  using FixedWidthQuery = std::function<bool(int position)>;

  void SetColumnMover(ColumnMover mover) { mover_ = std::move(mover); }
  void SetFixedWidthQuery(FixedWidthQuery query) { fixedWidth_ = std::move(query); }

  void SetSortColumn(int position, bool ascending);
  int sortColumn() const { return sortColumn_; }
  bool sortAscending() const { return sortAscending_; }
  int ItemCount() const;
  // Makes the item at `position` drawn by this control.
  void MakeOwnerDrawn(int position);

  bool dragging() const { return dragging_; }
  int dropPosition() const { return dropPosition_; }

  // Whether a width change of the item at `position` is refused.
  bool RefusesWidth(int position, int width) const;
  bool IsFixedWidth(int position) const { return fixedWidth_ && fixedWidth_(position); }

  static const zentalo::platform::MessageMapEntry<CReportHeaderCtrl> kMessageMap[];

 private:
  zentalo::platform::HeaderControl Header() const { return zentalo::platform::HeaderControl(hwnd()); }
  LRESULT OnDrawItem(WPARAM, LPARAM lParam);
  LRESULT OnLButtonDown(WPARAM, LPARAM lParam);
  LRESULT OnMouseMove(WPARAM, LPARAM lParam);
  LRESULT OnLButtonUp(WPARAM, LPARAM lParam);
  LRESULT OnLButtonDblClk(WPARAM, LPARAM lParam);
  LRESULT OnSetCursor(WPARAM, LPARAM lParam);
  LRESULT OnCaptureChanged(WPARAM, LPARAM lParam);

  // The item under a client point (HHT_ flags in `flags`), or -1.
  int HitTest(POINT point, UINT* flags = nullptr) const;
  // Within half a cursor width of the right edge of a fixed-width column.
  bool OverFixedDivider(POINT point) const;
  void StartDrag(POINT point);
  void EndDrag(bool drop, POINT point);
  void DrawMarker(int position);
  void EraseMarker();
  void DrawDragFrame(POINT screenPoint);
  void EraseDragFrame();

  ColumnMover mover_;
  FixedWidthQuery fixedWidth_;
  int sortColumn_ = -1;
  bool sortAscending_ = true;

  bool armed_ = false;
  bool dragging_ = false;
  int source_ = -1;
  int dropPosition_ = -1;
  POINT armedAt_{};
  std::vector<int> widths_;
  SIZE dragSize_{};
  RECT markerArea_{};
  bool markerShown_ = false;
  // The drag frame last drawn, in screen coordinates.
  RECT frame_{};
  bool frameShown_ = false;
};

}  // namespace zentalo::addressbook
