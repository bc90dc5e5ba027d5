// Fuzz target: the list's column layout read from a hand-edited or damaged
// settings section (the ColumnsList keys). Each input line "key=value" is
// one key. Whatever the keys say, the layout stays within its bounds, and
// what it saves reads back to the same layout.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "addressbook/listctrl/column_layout.h"
#include "addressbook/listctrl/settings_store.h"

namespace {

using namespace zentalo::addressbook;

constexpr char kSection[] = "ColumnsList";

ColumnLayout OwnersLayout() {
  ColumnLayout layout;
  layout.DefineColumn(0, std::string("#"), std::nullopt, kColumnAlignRight, 40, kColumnSortable | kColumnNumeric,
                      -1, std::nullopt);
  layout.DefineColumn(1, std::string("Last Name"), std::nullopt, kColumnAlignLeft, 100, kColumnSortable, -1,
                      std::nullopt);
  layout.DefineColumn(2, std::string("First Name"), std::nullopt, kColumnAlignLeft, 100, kColumnSortable, -1,
                      std::nullopt);
  layout.DefineColumn(33, std::string("Phone"), std::string("Tel"), kColumnAlignCentre, 80, kColumnValue, 2,
                      std::string("The phone"));
  layout.SetShownColumns({0, 1, 2});
  return layout;
}

void CheckBounds(const ColumnLayout& layout) {
  if (layout.shown().size() > static_cast<std::size_t>(ColumnLayout::kMaxStoredEntries) + 4) std::abort();
  for (const ColumnDef& def : layout.definitions()) {
    if (def.width < 0 || def.width > ColumnLayout::kMaxColumnWidth) std::abort();
    for (const auto* text : {&def.caption, &def.caption2, &def.description}) {
      if (*text && (*text)->size() > ColumnLayout::kMaxSettingTextLength) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  MemorySettingsStore store;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(from, end - from);
    const std::size_t equals = line.find('=');
    if (equals != std::string_view::npos) {
      store.Write(kSection, std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
    from = end + 1;
  }

  ColumnLayout layout = OwnersLayout();
  layout.LoadLayout(store, kSection);
  CheckBounds(layout);

  MemorySettingsStore saved;
  layout.SaveLayout(saved, kSection);
  ColumnLayout again = OwnersLayout();
  again.LoadLayout(saved, kSection);
  CheckBounds(again);
  // A stored list of no valid id shows nothing; saved, it is a count of 0,
  // which reads as no layout at all: only a list that shows something
  // comes back as it was.
  if (!layout.shown().empty() && again.shown() != layout.shown()) std::abort();
  return 0;
}
