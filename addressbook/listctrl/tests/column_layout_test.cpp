/*
 * Checks how a column layout is defined, changed, loaded from a settings store and saved back.
 * Most tests start from the same four columns, put text entries under one section of an in-memory
 * store, run LoadLayout or SaveLayout, and compare the shown ids and the widths. The shown list
 * holds column ids while definitions are reached by index, so the two must be kept apart when a
 * test is changed. Columns have to be defined before a load, because stored entries change
 * existing definitions and create none.
 */
#include "addressbook/listctrl/column_layout.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zentalo::addressbook;

// StoreWith and the LoadLayout and SaveLayout calls all use this one section, so what a test
// stores is what the layout looks up.
const std::string kSection = "ColumnsList";

using Entries = std::vector<std::pair<std::string, std::string>>;

// A key left out of `entries` stays missing in the store, while a key paired with "" is present
// but empty; the load tests use both forms.
MemorySettingsStore StoreWith(const Entries& entries) {
  MemorySettingsStore store;
  for (const auto& entry : entries) store.Write(kSection, entry.first, entry.second);
  return store;
}

// Counts the reads, to show that a damaged count cannot make loading run on.
class CountingStore : public SettingsStore {
 public:
  // Keeps only a reference, so the wrapped store must outlive this one. HugeCountsAreBounded
  // declares the inner store first for that reason.
  explicit CountingStore(const SettingsStore& inner) : inner_(inner) {}
  bool Read(const std::string& section, const std::string& key, std::string& value) const override {
    // Counted before forwarding, so looking up a missing key adds to the total too; with a huge
    // count, nearly all reads are of that kind.
    ++reads;
    return inner_.Read(section, key, value);
  }
  // Writes are dropped, as the wrapped store is const and only loading runs through this class.
  void Write(const std::string&, const std::string&, const std::string&) override {}
  // Mutable because Read is const in the interface and still has to count.
  mutable int reads = 0;

 private:
  const SettingsStore& inner_;
};

// Four columns as an owner defines them: the lead column and three more,
// all shown in id order.
ColumnLayout OwnerLayout() {
  ColumnLayout layout;
  // Index and id are the same number for these four columns, so definition(1) is also the column
  // with id 1. The four different widths show which definition a stored entry has reached.
  layout.DefineColumn(0, "", std::nullopt, 0, 40, kColumnLeadMark, -1, std::nullopt);
  layout.DefineColumn(1, "Last Name", std::nullopt, 0, 100, kColumnSortable, -1, std::nullopt);
  layout.DefineColumn(2, "First Name", std::nullopt, 0, 110, kColumnSortable, -1, std::nullopt);
  layout.DefineColumn(3, "Home Mobile", std::nullopt, 0, 120, kColumnSortable | kColumnNumeric, -1, std::nullopt);
  layout.SetShownColumns({0, 1, 2, 3});
  return layout;
}

// Gives the widths in definition order, not in shown order, and includes columns that are not
// shown.
std::vector<int> Widths(const ColumnLayout& layout) {
  std::vector<int> widths;
  for (const ColumnDef& def : layout.definitions()) widths.push_back(def.width);
  return widths;
}

// Only an empty text gives the fallback 7; a text that does not start with a number gives 0. A
// minus sign is accepted, but a plus sign or a leading blank ends the reading at once, unlike in
// IntegerValueOf. Numbers beyond the range of int become INT_MAX or INT_MIN.
TEST(ReadSettingInt, DecimalTextWithFallback) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"", 7},  // missing or empty: the fallback
      {"0", 0},
      {"42", 42},
      {"-7", -7},
      {"12abc", 12},
      {"abc", 0},
      {"-", 0},
      {"+5", 0},
      {" 5", 0},
      {"2147483647", INT_MAX},
      {"99999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999999999999", INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadSettingInt(c.text, 7), c.expected) << '"' << c.text << '"';
}

TEST(ColumnLayout, DefinitionsAndShownList) {
  ColumnLayout layout;
  EXPECT_EQ(layout.DefineColumn(4, "A", "a2", 1, 50, kColumnValue, 3, "about A"), 0);
  EXPECT_EQ(layout.DefineColumn(5, std::nullopt, std::nullopt, 0, 60, 0, -1, std::nullopt), 1);
  // The result is the index of the new definition. A repeated id is appended as index 2 and does
  // not replace the first one, which FindColumn(4) still finds at 0.
  EXPECT_EQ(layout.DefineColumn(4, "again", std::nullopt, 0, 70, 0, -1, std::nullopt), 2);

  const ColumnDef& first = layout.definition(0);
  EXPECT_EQ(first.caption, "A");
  EXPECT_EQ(first.caption2, "a2");
  EXPECT_EQ(first.description, "about A");
  EXPECT_EQ(first.format, 1);
  EXPECT_EQ(first.image, 3);
  EXPECT_EQ(first.flags, kColumnValue);
  EXPECT_FALSE(layout.definition(1).caption.has_value());  // absent stays absent

  EXPECT_EQ(layout.FindColumn(4), 0);  // the first of two with that id
  EXPECT_EQ(layout.FindColumn(5), 1);
  EXPECT_EQ(layout.FindColumn(6), -1);

  EXPECT_TRUE(layout.SetShownColumns({5, 9, 5}));
  EXPECT_EQ(layout.shown(), (std::vector<int>{5, 9, 5}));
  EXPECT_TRUE(layout.IsShown(9));
  EXPECT_FALSE(layout.IsShown(4));
  // The result tells whether the list has entries, not whether it was taken: the empty list
  // returns false and still replaces the old one.
  EXPECT_FALSE(layout.SetShownColumns({}));
  EXPECT_TRUE(layout.shown().empty());
}

TEST(ColumnLayout, CapturedColumnsBecomeTheShownListAndWidths) {
  ColumnLayout layout = OwnerLayout();
  // Each pair is an id and its width, in shown order. Id 9 joins the shown list although no
  // definition can take its 99; column 3 is not named, so it leaves the shown list but keeps its
  // width of 120.
  layout.SetShownAndWidths({{0, 40}, {2, 77}, {1, 88}, {9, 99}});
  EXPECT_EQ(layout.shown(), (std::vector<int>{0, 2, 1, 9}));
  EXPECT_EQ(Widths(layout), (std::vector<int>{40, 88, 77, 120}));  // id 9 has no definition
}

// NumDef decides whether anything is loaded at all, definitions included. The stored entries would
// set column 1 to width 300 and caption Surname, so any leak past a missing, zero, negative or
// non-numeric count shows up in the checks.
TEST(ColumnLayoutLoad, WithoutAStoredCountNothingIsRead) {
  const Entries stored = {{"ColDef_id_0", "1"}, {"ColDef_width_0", "300"}, {"ColDef_text_0", "Surname"},
                          {"DefNum", "1"}, {"DefColId 0", "2"}};
  for (const char* numDef : {"", "0", "abc", "-3"}) {
    Entries entries = stored;
    // The empty string stands for the missing key, so in that round NumDef is not written at all.
    if (*numDef != '\0') entries.push_back({"NumDef", numDef});
    const MemorySettingsStore store = StoreWith(entries);
    ColumnLayout layout = OwnerLayout();
    layout.LoadLayout(store, kSection);
    EXPECT_EQ(layout.shown(), (std::vector<int>{0, 1, 2, 3})) << "NumDef " << numDef;
    EXPECT_EQ(Widths(layout), (std::vector<int>{40, 100, 110, 120})) << "NumDef " << numDef;
    EXPECT_EQ(layout.definition(1).caption, "Last Name") << "NumDef " << numDef;
  }
}

// Each case starts with all four columns shown, so a result such as {1} proves that the stored
// list replaces the old one. Slots that are missing, empty or negative leave no gap: with NumDef 3
// and only slots 0 and 2 filled, the result is {0, 2}. Undefined and repeated ids are kept.
TEST(ColumnLayoutLoad, ShownListAsStored) {
  const struct {
    const char* name;
    Entries entries;
    std::vector<int> shown;
  } cases[] = {
      {"reordered", {{"NumDef", "4"}, {"DefColId 0", "0"}, {"DefColId 1", "3"}, {"DefColId 2", "1"},
                     {"DefColId 3", "2"}}, {0, 3, 1, 2}},
      {"entry 1 of 3 missing", {{"NumDef", "3"}, {"DefColId 0", "0"}, {"DefColId 2", "2"}}, {0, 2}},
      {"negative and empty ids skipped", {{"NumDef", "3"}, {"DefColId 0", "-1"}, {"DefColId 1", ""},
                                          {"DefColId 2", "1"}}, {1}},
      {"id listed twice", {{"NumDef", "3"}, {"DefColId 0", "0"}, {"DefColId 1", "2"}, {"DefColId 2", "2"}},
       {0, 2, 2}},
      {"id without definition kept", {{"NumDef", "2"}, {"DefColId 0", "0"}, {"DefColId 1", "17"}}, {0, 17}},
      {"count with trailing text", {{"NumDef", "2 columns"}, {"DefColId 0", "3"}, {"DefColId 1", "0"}}, {3, 0}},
      {"no entry at all", {{"NumDef", "2"}}, {}},
      {"entries beyond the count ignored", {{"NumDef", "1"}, {"DefColId 0", "1"}, {"DefColId 1", "2"}}, {1}},
  };
  for (const auto& c : cases) {
    const MemorySettingsStore store = StoreWith(c.entries);
    ColumnLayout layout = OwnerLayout();
    layout.LoadLayout(store, kSection);
    EXPECT_EQ(layout.shown(), c.shown) << c.name;
  }
}

// The number at the end of a ColDef key is only a slot; the id stored there picks the definition.
// Slot 0 with id 3 and width 33 therefore changes the last column. A slot without an id falls back
// to the definition at that index: slot 2 sets column 2 to 22, while slot 5 has none and is
// skipped.
TEST(ColumnLayoutLoad, DefinitionsMatchedById) {
  const struct {
    const char* name;
    Entries entries;
    std::vector<int> widths;
  } cases[] = {
      {"stored in another order", {{"DefNum", "2"}, {"ColDef_id_0", "3"}, {"ColDef_width_0", "33"},
                                   {"ColDef_id_1", "1"}, {"ColDef_width_1", "11"}}, {40, 11, 110, 33}},
      {"missing id: the n-th definition's", {{"DefNum", "3"}, {"ColDef_width_2", "22"}}, {40, 100, 22, 120}},
      {"missing id beyond the definitions skipped", {{"DefNum", "6"}, {"ColDef_width_5", "55"}},
       {40, 100, 110, 120}},
      {"id beyond the definitions applies", {{"DefNum", "6"}, {"ColDef_id_5", "2"}, {"ColDef_width_5", "55"}},
       {40, 100, 55, 120}},
      {"undefined id skipped, the rest applies", {{"DefNum", "2"}, {"ColDef_id_0", "8"}, {"ColDef_width_0", "88"},
                                                  {"ColDef_id_1", "1"}, {"ColDef_width_1", "11"}},
       {40, 11, 110, 120}},
      {"negative id skipped", {{"DefNum", "1"}, {"ColDef_id_0", "-1"}, {"ColDef_width_0", "9"}},
       {40, 100, 110, 120}},
      {"entries beyond DefNum ignored", {{"DefNum", "1"}, {"ColDef_width_1", "9"}}, {40, 100, 110, 120}},
      {"negative DefNum reads no entry", {{"DefNum", "-4"}, {"ColDef_width_0", "9"}}, {40, 100, 110, 120}},
      {"widths at their bounds", {{"DefNum", "2"}, {"ColDef_width_0", "0"}, {"ColDef_width_1", "32767"}},
       {0, 32767, 110, 120}},
      {"widths out of bounds keep the defined width", {{"DefNum", "4"}, {"ColDef_width_0", "-5"},
                                                       {"ColDef_width_1", "32768"},
                                                       {"ColDef_width_2", "4000000000"},
                                                       {"ColDef_width_3", "12abc"}},
       {40, 100, 110, 12}},
  };
  for (const auto& c : cases) {
    Entries entries = c.entries;
    // Without a positive NumDef the load would stop before the definitions, so every case gets the
    // smallest shown list that lets it go on.
    entries.push_back({"NumDef", "1"});
    entries.push_back({"DefColId 0", "0"});
    const MemorySettingsStore store = StoreWith(entries);
    ColumnLayout layout = OwnerLayout();
    layout.LoadLayout(store, kSection);
    // Widths from 0 to 32767 are accepted. One outside is ignored and not clamped: -5 leaves 40,
    // 32768 leaves 100 and 4000000000 leaves 110, while 12abc reads as 12.
    EXPECT_EQ(Widths(layout), c.widths) << c.name;
  }
}

TEST(ColumnLayoutLoad, EveryFieldOfAnEntryIsRead) {
  // Longer than what a load keeps: the caption comes back as its first 254 characters.
  const std::string longCaption(300, 'x');
  // DefNum must be 4 for slot 3 to be reached, although slots 0 and 2 store nothing.
  const MemorySettingsStore store = StoreWith({
      {"NumDef", "1"}, {"DefColId 0", "0"}, {"DefNum", "4"},
      {"ColDef_id_1", "1"}, {"ColDef_text_1", longCaption}, {"ColDef_textdt_1", "second"},
      {"ColDef_descr_1", "about"}, {"ColDef_image_1", "6"}, {"ColDef_dwdata_1", "296"},
      {"ColDef_id_3", "3"}, {"ColDef_align_3", "1"},  // put in by hand: right-aligned
  });
  ColumnLayout layout = OwnerLayout();
  layout.LoadLayout(store, kSection);

  const ColumnDef& one = layout.definition(1);
  EXPECT_EQ(one.caption, std::string(254, 'x'));
  EXPECT_EQ(one.caption2, "second");
  EXPECT_EQ(one.description, "about");
  EXPECT_EQ(one.image, 6);
  // The stored 296 replaces the defined flags as a whole: column 1 was only sortable before, and
  // is now fixed in width and numeric too.
  EXPECT_EQ(one.flags, kColumnFixedWidth | kColumnSortable | kColumnNumeric);
  EXPECT_EQ(one.format, kColumnAlignLeft);

  const ColumnDef& three = layout.definition(3);
  EXPECT_EQ(three.format, kColumnAlignRight);
  EXPECT_EQ(three.caption, "Home Mobile");     // missing keys keep the current values
  EXPECT_EQ(three.caption2, "");              // and every text of an entry read is present
  EXPECT_EQ(three.description, "");
  EXPECT_EQ(three.flags, kColumnSortable | kColumnNumeric);
  EXPECT_EQ(three.width, 120);
}

TEST(ColumnLayoutLoad, HugeCountsAreBounded) {
  for (const char* count : {"2000000000", "99999999999999999999"}) {
    // Slot 1023 is the last one within the bound of 1024 slots, and slot 1024 the first beyond it.
    // Id 3 must therefore stay out of the shown list, while the definition entry in slot 1023
    // still sets column 3 to width 7.
    const MemorySettingsStore inner = StoreWith({{"NumDef", count}, {"DefColId 0", "2"}, {"DefColId 1023", "1"},
                                                 {"DefColId 1024", "3"}, {"DefNum", count},
                                                 {"ColDef_id_1023", "3"}, {"ColDef_width_1023", "7"}});
    CountingStore store(inner);
    ColumnLayout layout = OwnerLayout();
    layout.LoadLayout(store, kSection);
    EXPECT_EQ(layout.shown(), (std::vector<int>{2, 1})) << count;
    EXPECT_EQ(layout.definition(3).width, 7) << count;
    // Two counts, 1024 shown ids, and one id per entry plus seven fields
    // for each of the few that match a definition.
    EXPECT_LE(store.reads, 2 + 1024 + 1024 + 8 * 7) << count;
  }
}

TEST(ColumnLayoutSave, WritesShownIdsAndEachDefinitionsIdWidthCaption) {
  ColumnLayout layout = OwnerLayout();
  // This column sets every optional field except its caption, so the key count at the end notices
  // if one of them is written.
  layout.DefineColumn(4, std::nullopt, "second", kColumnAlignRight, 50, kColumnFixedWidth, 2, "about");
  layout.SetShownColumns({3, 0, 3});
  MemorySettingsStore store;
  layout.SaveLayout(store, kSection);

  const Entries expected = {
      {"NumDef", "3"}, {"DefColId 0", "3"}, {"DefColId 1", "0"}, {"DefColId 2", "3"}, {"DefNum", "5"},
      {"ColDef_id_0", "0"}, {"ColDef_width_0", "40"}, {"ColDef_text_0", ""},
      {"ColDef_id_1", "1"}, {"ColDef_width_1", "100"}, {"ColDef_text_1", "Last Name"},
      {"ColDef_id_2", "2"}, {"ColDef_width_2", "110"}, {"ColDef_text_2", "First Name"},
      {"ColDef_id_3", "3"}, {"ColDef_width_3", "120"}, {"ColDef_text_3", "Home Mobile"},
      {"ColDef_id_4", "4"}, {"ColDef_width_4", "50"}, {"ColDef_text_4", ""},
  };
  for (const auto& entry : expected) {
    // A caption that is empty or absent is written as an empty text, so the presence of the key is
    // checked apart from its value.
    EXPECT_TRUE(store.Has(kSection, entry.first)) << entry.first;
    EXPECT_EQ(store.Get(kSection, entry.first), entry.second) << entry.first;
  }
  // Five keys for the counts and shown ids, and three for each of the five definitions: 20 in all.
  EXPECT_EQ(store.KeyCount(kSection), expected.size());  // no align, image, flags or second texts
}

TEST(ColumnLayoutSave, StaleKeysStayAndAreIgnored) {
  MemorySettingsStore store = StoreWith({{"NumDef", "5"}, {"DefColId 3", "1"}, {"DefColId 4", "2"},
                                         {"DefNum", "9"}, {"ColDef_id_7", "2"}, {"ColDef_width_7", "999"}});
  ColumnLayout saved = OwnerLayout();
  saved.SetShownColumns({2, 0, 1});
  // Saving overwrites the keys it needs and removes none. Old slots drop out because the counts
  // shrink: NumDef goes from 5 to 3 and DefNum from 9 to 4, which puts DefColId 4 and slot 7 out
  // of reach.
  saved.SaveLayout(store, kSection);
  EXPECT_EQ(store.Get(kSection, "NumDef"), "3");
  EXPECT_EQ(store.Get(kSection, "DefColId 4"), "2");  // left behind
  EXPECT_EQ(store.Get(kSection, "ColDef_width_7"), "999");

  ColumnLayout loaded = OwnerLayout();
  // If the load went past the new counts, id 2 would be shown a second time and column 2 would get
  // width 999.
  loaded.LoadLayout(store, kSection);
  EXPECT_EQ(loaded.shown(), (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(Widths(loaded), (std::vector<int>{40, 100, 110, 120}));
}

TEST(ColumnLayoutSave, RoundTripKeepsOrderWidthsAndCaptions) {
  ColumnLayout changed = OwnerLayout();
  changed.SetShownAndWidths({{0, 40}, {3, 75}, {2, 16}, {1, 200}});
  changed.definition(2).caption = "Given Name";
  MemorySettingsStore store;
  changed.SaveLayout(store, kSection);

  // A newer owner defining the columns in another order gets them by id.
  ColumnLayout loaded;
  loaded.DefineColumn(3, "Home Mobile", std::nullopt, 0, 120, kColumnSortable, -1, std::nullopt);
  loaded.DefineColumn(2, "First Name", std::nullopt, 0, 110, kColumnSortable, -1, std::nullopt);
  loaded.DefineColumn(1, "Last Name", std::nullopt, 0, 100, kColumnSortable, -1, std::nullopt);
  loaded.DefineColumn(0, "", std::nullopt, 0, 40, kColumnLeadMark, -1, std::nullopt);
  loaded.SetShownColumns({0, 1, 2, 3});
  loaded.LoadLayout(store, kSection);
  EXPECT_EQ(loaded.shown(), (std::vector<int>{0, 3, 2, 1}));
  // In the order of the new definitions, ids 3, 2, 1 and 0. Index 1 is therefore id 2, whose
  // changed caption is checked next.
  EXPECT_EQ(Widths(loaded), (std::vector<int>{75, 16, 200, 40}));
  EXPECT_EQ(loaded.definition(1).caption, "Given Name");
}

TEST(ColumnLayoutSave, UndefinedShownIdsDropOutAfterCapture) {
  // 27 columns; the stored shown list names 27 ids, five of them undefined.
  ColumnLayout layout;
  std::vector<int> ids;
  for (int id = 0; id < 27; ++id) {
    layout.DefineColumn(id, "C" + std::to_string(id), std::nullopt, 0, 100, kColumnSortable, -1, std::nullopt);
    ids.push_back(id);
  }
  layout.SetShownColumns(ids);
  Entries entries = {{"NumDef", "27"}};
  for (int k = 0; k < 27; ++k) {
    const int id = k < 5 ? 40 + k : k;  // 40..44 are not defined
    entries.push_back({"DefColId " + std::to_string(k), std::to_string(id)});
  }
  MemorySettingsStore store = StoreWith(entries);
  layout.LoadLayout(store, kSection);
  // Loading keeps the undefined ids 40 to 44, so all 27 are still there; they are lost only when
  // the header is captured below.
  ASSERT_EQ(layout.shown().size(), 27u);

  // What the list control shows and captures: the defined ones only.
  std::vector<ShownColumn> header;
  for (int id : layout.shown()) {
    if (layout.FindColumn(id) >= 0) header.push_back({id, 90});
  }
  layout.SetShownAndWidths(header);
  layout.SaveLayout(store, kSection);

  EXPECT_EQ(store.Get(kSection, "NumDef"), "22");
  // Ids 5 to 26 are left and move up into slots 0 to 21, so slot k holds id k + 5.
  for (int k = 0; k < 22; ++k) EXPECT_EQ(store.Get(kSection, "DefColId " + std::to_string(k)), std::to_string(k + 5));
  for (int k = 22; k < 27; ++k) {
    EXPECT_EQ(store.Get(kSection, "DefColId " + std::to_string(k)), std::to_string(k)) << "stale entry " << k;
  }
  // Definitions are saved whether shown or not: ids 0 to 4 are no longer in the shown list but
  // still have their entries.
  EXPECT_EQ(store.Get(kSection, "DefNum"), "27");
  for (int n = 0; n < 27; ++n) {
    EXPECT_EQ(store.Get(kSection, "ColDef_id_" + std::to_string(n)), std::to_string(n));
    EXPECT_TRUE(store.Has(kSection, "ColDef_width_" + std::to_string(n)));
    EXPECT_TRUE(store.Has(kSection, "ColDef_text_" + std::to_string(n)));
  }
}

}  // namespace
