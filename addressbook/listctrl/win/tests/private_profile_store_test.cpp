/*
 * Runs PrivateProfileStore against real settings files, first with single keys and then as the
 * storage behind a ColumnLayout. Each test works in its own temporary folder and prepares the
 * files it needs, so the tests do not depend on each other's order. The layout test starts each
 * load and the save from the same three column definitions, which makes every value a file did not
 * change predictable.
 */
#include "addressbook/listctrl/win/private_profile_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "addressbook/listctrl/column_layout.h"
#include "tests/support/test_files.h"

namespace {

using namespace zentalo::addressbook;

using zentalo::testing::ReadLines;
using zentalo::testing::TempFolder;
using zentalo::testing::WriteFileBytes;

TEST(PrivateProfileStore, MissingKeysEmptyValuesAndLongValues) {
  TempFolder temp;
  const std::string path = temp.path() + "ZentaloPlugin$1.ini";
  const std::string long1000(1000, 'w');
  const std::string longest(70000, 'z');
  ASSERT_TRUE(WriteFileBytes(path, "[ColumnsList]\r\nEmpty=\r\nNumDef=3\r\nLong=" + long1000 +
                                       "\r\nLongest=" + longest + "\r\n[Other]\r\nOnly=1\r\n"));
  PrivateProfileStore store(path);
  const struct {
    const char* section;
    const char* key;
    bool present;
    std::string value;
  } cases[] = {
      {"ColumnsList", "Empty", true, ""},
      {"ColumnsList", "NumDef", true, "3"},
      {"COLUMNSLIST", "numdef", true, "3"},  // the profile functions ignore case
      {"ColumnsList", "Long", true, long1000},
      {"ColumnsList", "Missing", false, "untouched"},
      {"ColumnsList", "Only", false, "untouched"},
      {"Nowhere", "NumDef", false, "untouched"},
  };
  for (const auto& c : cases) {
    // Preset so that a failed read can be seen to leave the caller's string alone. It also
    // separates a missing key from one that is present but empty, which must return true and clear
    // the string.
    std::string value = "untouched";
    EXPECT_EQ(store.Read(c.section, c.key, value), c.present) << c.key;
    EXPECT_EQ(value, c.value) << c.key;
  }
  std::string value;
  ASSERT_TRUE(store.Read("ColumnsList", "Longest", value));
  // The 70000 characters may come back shortened. Any length from 1000 up to the store's limit
  // passes, provided that what arrives consists only of the written character.
  EXPECT_GE(value.size(), 1000u);
  EXPECT_LE(value.size(), PrivateProfileStore::kMaxValueLength);
  EXPECT_EQ(value, std::string(value.size(), 'z'));

  // A file that does not exist behaves like a missing key: the read returns false.
  EXPECT_FALSE(PrivateProfileStore(temp.path() + "none.ini").Read("ColumnsList", "NumDef", value));
}

TEST(PrivateProfileStore, WrittenKeysReadBack) {
  TempFolder temp;
  PrivateProfileStore store(temp.path() + "ZentaloPlugin$1.ini");
  store.Write("ColumnsList", "DefColId 0", "7");
  // Writing an empty text must leave the key in place, so that the read below succeeds with an
  // empty string rather than reporting it missing.
  store.Write("ColumnsList", "ColDef_text_0", "");
  // A second write to the same key replaces the first, so 8 is read back and not 7.
  store.Write("ColumnsList", "DefColId 0", "8");
  std::string value;
  ASSERT_TRUE(store.Read("ColumnsList", "DefColId 0", value));
  EXPECT_EQ(value, "8");
  ASSERT_TRUE(store.Read("ColumnsList", "ColDef_text_0", value));
  EXPECT_EQ(value, "");
}

// Ids equal positions here, and all three columns are shown in order. The load tests below rely on
// these widths and captions as the values that remain when a file's entry is rejected.
ColumnLayout ThreeColumns() {
  ColumnLayout layout;
  layout.DefineColumn(0, "", std::nullopt, 0, 40, kColumnLeadMark, -1, std::nullopt);
  layout.DefineColumn(1, "Last Name", std::nullopt, 0, 100, kColumnSortable, -1, std::nullopt);
  layout.DefineColumn(2, "First Name", std::nullopt, 0, 100, kColumnSortable, -1, std::nullopt);
  layout.SetShownColumns({0, 1, 2});
  return layout;
}

// The layout through a real settings file: a hand-edited file read as
// written within bounds, quickly even with absurd counts, and the keys
// written under their exact names.
TEST(PrivateProfileStore, ColumnLayoutThroughASettingsFile) {
  TempFolder temp;
  const std::string path = temp.path() + "ZentaloPlugin$1.ini";
  // The count claims two billion entries but only two exist. Loading must take those two as the
  // shown order, 2 then 0, and must not spend time in proportion to the count.
  ASSERT_TRUE(WriteFileBytes(path, "[ColumnsList]\r\nNumDef=2000000000\r\nDefColId 0=2\r\nDefColId 1=0\r\n"
                                   "DefNum=-1\r\n"));
  const auto start = std::chrono::steady_clock::now();
  ColumnLayout layout = ThreeColumns();
  layout.LoadLayout(PrivateProfileStore(path), "ColumnsList");
  EXPECT_EQ(layout.shown(), (std::vector<int>{2, 0}));
  // Not a speed target: a bound on what a damaged count may cost at all.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));

  // Mixes usable and unusable entries: the 300-character caption is cut to 254 and the width of
  // -20 is ignored in favour of the defined 100, while column 2 takes both its alignment and its
  // width of 150.
  ASSERT_TRUE(WriteFileBytes(path, "[ColumnsList]\r\nNumDef=1\r\nDefColId 0=1\r\nDefNum=3\r\n"
                                   "ColDef_text_1=" + std::string(300, 'c') + "\r\nColDef_width_1=-20\r\n"
                                   "ColDef_align_2=1\r\nColDef_width_2=150\r\n"));
  // Starts again from fresh definitions, so nothing the first file set can influence the checks
  // that follow.
  layout = ThreeColumns();
  layout.LoadLayout(PrivateProfileStore(path), "ColumnsList");
  EXPECT_EQ(layout.definition(1).caption, std::string(254, 'c'));
  EXPECT_EQ(layout.definition(1).width, 100);
  EXPECT_EQ(layout.definition(2).format, kColumnAlignRight);
  EXPECT_EQ(layout.definition(2).width, 150);

  const std::string saved = temp.path() + "saved.ini";
  PrivateProfileStore savedStore(saved);
  ThreeColumns().SaveLayout(savedStore, "ColumnsList");
  // Fixes the order of the lines as well as their spelling. The empty caption of column 0 still
  // gets its own line, and no alignment line is expected for these columns.
  const std::vector<std::string> expected = {
      "[ColumnsList]", "NumDef=3", "DefColId 0=0", "DefColId 1=1", "DefColId 2=2", "DefNum=3",
      "ColDef_id_0=0", "ColDef_width_0=40", "ColDef_text_0=",
      "ColDef_id_1=1", "ColDef_width_1=100", "ColDef_text_1=Last Name",
      "ColDef_id_2=2", "ColDef_width_2=100", "ColDef_text_2=First Name",
  };
  EXPECT_EQ(ReadLines(saved), expected);
}

}  // namespace
