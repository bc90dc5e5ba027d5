#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/listctrl/settings_store.h"

namespace zentalo::addressbook {

// Behaviour bits of a column (ColumnDef::flags, "dwdata" in the settings
// file). Every bit is independent.
inline constexpr std::uint32_t kColumnEditorDropList = 0x001;      // recorded only: no
inline constexpr std::uint32_t kColumnEditorDropDownList = 0x002;  // in-place editing
inline constexpr std::uint32_t kColumnEditorEdit = 0x004;          // exists
inline constexpr std::uint32_t kColumnNumeric = 0x008;      // sorts by the integer value of the text
inline constexpr std::uint32_t kColumnValue = 0x010;        // same after removing every "."; wins over numeric
inline constexpr std::uint32_t kColumnSortable = 0x020;     // a sort by this column acts
inline constexpr std::uint32_t kColumnImage = 0x040;        // the text names a cell image; no tooltip
inline constexpr std::uint32_t kColumnLeadMark = 0x080;     // carried only; the lead column has it
inline constexpr std::uint32_t kColumnFixedWidth = 0x100;   // the user cannot resize it
inline constexpr std::uint32_t kColumnHeaderImage = 0x200;  // the header shows `image`, not the caption

// Column alignment (ColumnDef::format), in cells and header.
inline constexpr int kColumnAlignLeft = 0;
inline constexpr int kColumnAlignRight = 1;
inline constexpr int kColumnAlignCentre = 2;

// One column the owner of a list can show.
struct ColumnDef {
  int id = 0;          // also the sub-item number and the bit (id % 32) of the masks
  int format = kColumnAlignLeft;
  int width = 0;       // pixels at 96 DPI (the list scales it to the screen)
  int image = -1;      // header image for kColumnHeaderImage; -1 for none
  std::uint32_t flags = 0;
  std::optional<std::string> caption;
  std::optional<std::string> caption2;     // carried, never shown
  std::optional<std::string> description;  // carried, never shown
};

// A header item read back by the list control: its column id and width,
// in display order.
struct ShownColumn {
  int id = 0;
  int width = 0;
};

// The catalogue of columns a list can show, the ids shown now in display
// order, and their storage in one section of the settings file:
//   "NumDef", "DefColId %d"          the shown ids
//   "DefNum", "ColDef_<what>_%d"     the definitions, matched by id
// SaveLayout writes only the shown ids and each definition's id, width and
// caption ("ColDef_id_%d", "ColDef_width_%d", "ColDef_text_%d"); LoadLayout
// also honours hand-written "ColDef_align_%d", "ColDef_image_%d",
// "ColDef_dwdata_%d", "ColDef_textdt_%d" and "ColDef_descr_%d". Keys of an
// earlier, longer layout are never deleted: the counts bound the reading.
//
// A hand-edited or damaged file is read as written within what can be
// meant, so that it can neither hang the program nor exhaust its memory:
//   - "NumDef" and "DefNum" above kMaxStoredEntries read as kMaxStoredEntries;
//     a negative "NumDef" reads as 0 (nothing stored), a negative "DefNum"
//     reads no definition entries;
//   - a width outside 0..kMaxColumnWidth keeps the definition's width;
//   - texts keep their first kMaxSettingTextLength characters.
class ColumnLayout {
 public:
  static constexpr int kMaxStoredEntries = 1024;
  static constexpr int kMaxColumnWidth = 32767;
  static constexpr std::size_t kMaxSettingTextLength = 254;

  // Appends a definition (an absent text stays absent) and returns its
  // index. Ids are unique by convention; nothing checks it.
  int DefineColumn(int id, std::optional<std::string> caption, std::optional<std::string> caption2,
                   int format, int width, std::uint32_t flags, int image,
                   std::optional<std::string> description);

  // Replaces the shown list. An empty list empties it and returns false.
  // Ids without a definition are kept; they produce no column.
  bool SetShownColumns(const std::vector<int>& ids);

  // The index of the first definition with that id, or -1.
  int FindColumn(int id) const;
  bool IsShown(int id) const;

  // The shown list becomes exactly these columns, in this order, and each
  // width goes to the first definition with that id (ids without one get
  // none). What the list control's CaptureLayout reads from its header.
  void SetShownAndWidths(const std::vector<ShownColumn>& columns);

  // Reads the stored layout from `section`. With "NumDef" missing or 0
  // nothing at all is read and the owner's layout stands.
  void LoadLayout(const SettingsStore& store, const std::string& section);
  void SaveLayout(SettingsStore& store, const std::string& section) const;

  const std::vector<ColumnDef>& definitions() const { return definitions_; }
  // Index 0 .. definitions().size() - 1.
  ColumnDef& definition(int index) { return definitions_[static_cast<std::size_t>(index)]; }
  const ColumnDef& definition(int index) const { return definitions_[static_cast<std::size_t>(index)]; }
  const std::vector<int>& shown() const { return shown_; }

 private:
  std::vector<ColumnDef> definitions_;
  std::vector<int> shown_;
};

// An integer of the settings file: a missing (pass "") or empty text gives
// `fallback`; otherwise an optional leading "-" and the decimal digits up to
// the first other character. A text that does not start with a number reads
// as 0. Values beyond the range of int read as its nearest end.
int ReadSettingInt(std::string_view text, int fallback);

}  // namespace zentalo::addressbook
