/*
 * Keeps a list's column catalogue together with the ids shown now, and carries both to and from
 * one section of a settings store. Columns have to be defined before LoadLayout runs, because it
 * lays stored values over existing definitions and skips entries whose id none of them has. Stored
 * numbers pass through ReadSettingInt, and the limits on counts, widths and text lengths are
 * applied while loading. The shown list and the catalogue are linked only by id, so a shown id may
 * have no definition.
 */
#include "addressbook/listctrl/column_layout.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>

namespace zentalo::addressbook {

namespace {

constexpr char kNumDef[] = "NumDef";
constexpr char kDefNum[] = "DefNum";

// The longest formats used here, such as "ColDef_textdt_%d", need 14 characters, at most 11 for
// the int and the terminator, so 40 is enough. A longer key would be cut, and different indices
// could then share one key.
std::string Key(const char* format, int index) {
  char key[40];
  std::snprintf(key, sizeof key, format, index);
  return key;
}

int ReadInt(const SettingsStore& store, const std::string& section, const std::string& key, int fallback) {
  std::string text;
  if (!store.Read(section, key, text)) return fallback;
  return ReadSettingInt(text, fallback);
}

// A count of stored entries, bounded to what a layout can mean.
int ReadCount(const SettingsStore& store, const std::string& section, const char* key) {
  // Only the upper end is bounded here. A negative count passes through, and LoadLayout returns on
  // it or runs its loop zero times.
  return std::min(ReadInt(store, section, key, 0), ColumnLayout::kMaxStoredEntries);
}

// The stored text, or `current` ("" when absent) when the key is missing;
// either way no more than the settings file's text limit survives.
std::string ReadText(const SettingsStore& store, const std::string& section, const std::string& key,
                     const std::optional<std::string>& current) {
  std::string text;
  if (!store.Read(section, key, text)) text = current.value_or(std::string());
  if (text.size() > ColumnLayout::kMaxSettingTextLength) text.resize(ColumnLayout::kMaxSettingTextLength);
  return text;
}

}  // namespace

int ReadSettingInt(std::string_view text, int fallback) {
  if (text.empty()) return fallback;
  std::size_t at = 0;
  const bool negative = text[0] == '-';
  if (negative) ++at;
  long long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    // Pinned one above INT_MAX, so that a long run of digits cannot overflow and "-2147483648"
    // still reaches INT_MIN exactly. "99999999999" stops at 2147483648, which the clamp turns into
    // 2147483647.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int ColumnLayout::DefineColumn(int id, std::optional<std::string> caption, std::optional<std::string> caption2,
                                int format, int width, std::uint32_t flags, int image,
                                std::optional<std::string> description) {
  ColumnDef def;
  def.id = id;
  def.format = format;
  def.width = width;
  def.image = image;
  def.flags = flags;
  def.caption = std::move(caption);
  def.caption2 = std::move(caption2);
  def.description = std::move(description);
  // The class never removes a definition, so the returned index stays valid, but a reference taken
  // from definition() may not survive this growth.
  definitions_.push_back(std::move(def));
  return static_cast<int>(definitions_.size()) - 1;
}

bool ColumnLayout::SetShownColumns(const std::vector<int>& ids) {
  shown_ = ids;
  return !shown_.empty();
}

int ColumnLayout::FindColumn(int id) const {
  for (std::size_t i = 0; i < definitions_.size(); ++i) {
    if (definitions_[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

bool ColumnLayout::IsShown(int id) const {
  return std::find(shown_.begin(), shown_.end(), id) != shown_.end();
}

void ColumnLayout::SetShownAndWidths(const std::vector<ShownColumn>& columns) {
  shown_.clear();
  shown_.reserve(columns.size());
  for (const ShownColumn& column : columns) {
    shown_.push_back(column.id);
    const int index = FindColumn(column.id);
    if (index >= 0) definitions_[static_cast<std::size_t>(index)].width = column.width;
  }
}

void ColumnLayout::LoadLayout(const SettingsStore& store, const std::string& section) {
  // A negative count cannot be meant: read it like a missing layout rather
  // than as "show nothing".
  const int shownCount = ReadCount(store, section, kNumDef);
  // Has to come before the clearing below, or a section without a layout would empty the owner's
  // shown list.
  if (shownCount <= 0) return;

  shown_.clear();
  for (int k = 0; k < shownCount; ++k) {
    // A missing key reads as -1 and is skipped without ending the loop: ids 4, missing, 7 give the
    // shown list 4, 7.
    const int id = ReadInt(store, section, Key("DefColId %d", k), -1);
    if (id >= 0) shown_.push_back(id);
  }

  const int entryCount = ReadCount(store, section, kDefNum);
  for (int n = 0; n < entryCount; ++n) {
    const bool hasNth = static_cast<std::size_t>(n) < definitions_.size();
    // An entry without a stored id applies to the definition at the same position; past the end of
    // the catalogue it is skipped.
    const int fallbackId = hasNth ? definitions_[static_cast<std::size_t>(n)].id : -1;
    const int id = ReadInt(store, section, Key("ColDef_id_%d", n), fallbackId);
    if (id < 0) continue;
    const int index = FindColumn(id);
    if (index < 0) continue;
    ColumnDef& def = definitions_[static_cast<std::size_t>(index)];

    def.format = ReadInt(store, section, Key("ColDef_align_%d", n), def.format);
    const int width = ReadInt(store, section, Key("ColDef_width_%d", n), def.width);
    if (width >= 0 && width <= kMaxColumnWidth) def.width = width;
    def.image = ReadInt(store, section, Key("ColDef_image_%d", n), def.image);
    def.flags = static_cast<std::uint32_t>(
        ReadInt(store, section, Key("ColDef_dwdata_%d", n), static_cast<int>(def.flags)));
    // ReadText returns a string in either case, so an absent text becomes a present, empty one
    // once its entry is read.
    def.caption = ReadText(store, section, Key("ColDef_text_%d", n), def.caption);
    def.caption2 = ReadText(store, section, Key("ColDef_textdt_%d", n), def.caption2);
    def.description = ReadText(store, section, Key("ColDef_descr_%d", n), def.description);
  }
}

void ColumnLayout::SaveLayout(SettingsStore& store, const std::string& section) const {
  store.Write(section, kNumDef, std::to_string(shown_.size()));
  for (std::size_t k = 0; k < shown_.size(); ++k) {
    store.Write(section, Key("DefColId %d", static_cast<int>(k)), std::to_string(shown_[k]));
  }
  store.Write(section, kDefNum, std::to_string(definitions_.size()));
  // Entries are numbered by catalogue position but carry their id, so they still find their
  // definitions when the owner defines the columns in another order.
  for (std::size_t n = 0; n < definitions_.size(); ++n) {
    const ColumnDef& def = definitions_[n];
    const int index = static_cast<int>(n);
    store.Write(section, Key("ColDef_id_%d", index), std::to_string(def.id));
    store.Write(section, Key("ColDef_width_%d", index), std::to_string(def.width));
    store.Write(section, Key("ColDef_text_%d", index), def.caption.value_or(std::string()));
  }
}

}  // namespace zentalo::addressbook
