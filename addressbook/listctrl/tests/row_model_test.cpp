/*
 * Checks the row model: storing and finding rows, sorting with marks, hiding rows behind a filter,
 * and changing a few rows without sorting them all. Item data are contact numbers from 1, and each
 * test looks a row's texts up at the item data less one, through callbacks that read live vectors.
 * The small tests compare with results written by hand. The randomized one applies the same change
 * to two models, one updated in place and one sorted anew, and requires identical rows and sort
 * levels.
 */
#include "addressbook/listctrl/row_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace zentalo::addressbook;

// Rows whose text is the item data's entry in `texts` (item data from 1).
RowModel::RowText TextsOf(const RowModel& model, const std::vector<std::string>& texts) {
  // The callback holds references, so the model and the texts must outlive it. It looks the row up
  // with ItemData, an index among the shown rows, while Sort counts among all rows; the two agree
  // only while no filter is set.
  return [&model, &texts](int row, std::string&) -> std::string_view {
    return texts[model.ItemData(row) - 1];
  };
}

TEST(RowModel, StoresFindsAndClears) {
  RowModel model;
  model.Append({3, 1, 2});
  model.Append({});
  model.Append({1});
  EXPECT_EQ(model.rows(), (std::vector<std::uint32_t>{3, 1, 2, 1}));
  EXPECT_EQ(model.Count(), 4);
  struct Case {
    int row;
    std::uint32_t data;
  } cases[] = {{-1, 0}, {0, 3}, {3, 1}, {4, 0}};
  // The indices just outside the four rows, -1 and 4, must read as 0, the item data no row
  // carries.
  for (const Case& c : cases) EXPECT_EQ(model.ItemData(c.row), c.data) << c.row;
  EXPECT_EQ(model.FindRow(1), 1);  // the first of equal rows
  EXPECT_EQ(model.FindRow(9), -1);
  model.Clear();
  EXPECT_EQ(model.Count(), 0);
  EXPECT_EQ(model.ItemData(0), 0u);
}

TEST(RowModel, SortsStablyAndTheMarksFollowTheirRows) {
  const std::vector<std::string> texts{"b", "a", "B", "c", "10", "9"};
  struct Case {
    const char* what;
    bool numeric;
    bool ascending;
    RowModel::Marks before;
    std::vector<std::uint32_t> rows;
    RowModel::Marks after;
  };
  // Rows 1..6 in that order before each sort.
  const std::vector<Case> cases = {
      {"texts ascending, equal keys keep their order", false, true, {0, 2}, {5, 6, 2, 1, 3, 4}, {3, 4}},
      {"texts descending, still stable", false, false, {5, -1}, {4, 1, 3, 2, 6, 5}, {4, -1}},
      {"numbers: texts without digits are 0", true, true, {-1, 4}, {1, 2, 3, 4, 6, 5}, {-1, 5}},
      {"marks outside the rows are dropped", false, true, {6, 17}, {5, 6, 2, 1, 3, 4}, {-1, -1}},
  };
  // In the first case the folded keys of rows 1 to 6 are b, a, b, c, 10, 9. Digits sort before
  // letters and "10" before "9" as text, which gives 5, 6, 2, 1, 3, 4; rows 1 and 3 tie and keep
  // their order. The marks on indices 0 and 2 carry item data 1 and 3 and so end at indices 3 and
  // 4.
  for (const Case& c : cases) {
    RowModel model;
    model.Append({1, 2, 3, 4, 5, 6});
    const RowModel::Marks after = model.Sort(TextsOf(model, texts), {1, false, c.numeric, c.ascending}, c.before);
    EXPECT_EQ(model.rows(), c.rows) << c.what;
    EXPECT_EQ(after.selected, c.after.selected) << c.what;
    EXPECT_EQ(after.focused, c.after.focused) << c.what;
  }
}

TEST(RowModel, AMarkOnARepeatedRowGoesToItsFirstRow) {
  RowModel model;
  model.Append({2, 1, 2});
  const std::vector<std::string> texts{"a", "b"};
  // Only the column is given, so the sort is by text and ascending. Both marks sit on the last
  // row, item data 2, and afterwards that value is at indices 1 and 2; the answer is 1, because a
  // mark is found again by value and not by which copy it was on.
  const RowModel::Marks after = model.Sort(TextsOf(model, texts), {1}, {2, 2});
  EXPECT_EQ(model.rows(), (std::vector<std::uint32_t>{1, 2, 2}));
  EXPECT_EQ(after.selected, 1);
  EXPECT_EQ(after.focused, 1);
}

// Shows the item data it holds.
class ShowOnly : public RowFilter {
 public:
  explicit ShowOnly(std::vector<std::uint32_t> shown) : shown_(std::move(shown)) {}
  // The order of the list held here has no effect on the order of the shown rows; the model's own
  // order decides that.
  bool Shows(std::uint32_t itemData) const override {
    return std::find(shown_.begin(), shown_.end(), itemData) != shown_.end();
  }
  std::vector<std::uint32_t> shown_;
};

TEST(RowModel, AFilterShowsItsRowsInOrderAndTheMarksFollowThem) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> shown;
    RowModel::Marks before;  // on rows 4, 2, 3, 1 unfiltered
    std::vector<std::uint32_t> rows;
    RowModel::Marks after;
  };
  const std::vector<Case> cases = {
      {"the shown rows keep their order", {1, 3}, {1, 2}, {3, 1}, {-1, 0}},
      {"a mark on a hidden row is dropped", {4}, {0, 3}, {4}, {0, -1}},
      {"nothing shown", {}, {0, 0}, {}, {-1, -1}},
  };
  // In the first case the marks are on item data 2 and 3. Row 2 is hidden, so its mark becomes -1,
  // and row 3 is now the first shown row, index 0.
  for (const Case& c : cases) {
    RowModel model;
    model.Append({4, 2, 3, 1});
    ShowOnly filter(c.shown);
    const RowModel::Marks after = model.SetFilter(&filter, c.before);
    EXPECT_EQ(model.rows(), c.rows) << c.what;
    EXPECT_EQ(model.Count(), static_cast<int>(c.rows.size())) << c.what;
    EXPECT_EQ(model.TotalCount(), 4) << c.what;
    EXPECT_EQ(after.selected, c.after.selected) << c.what;
    EXPECT_EQ(after.focused, c.after.focused) << c.what;
    // Without the filter every row is back, the marks on their rows.
    const RowModel::Marks back = model.SetFilter(nullptr, after);
    EXPECT_EQ(model.rows(), (std::vector<std::uint32_t>{4, 2, 3, 1})) << c.what;
    // A mark dropped under the filter is -1 and cannot index the expected rows, so only a
    // surviving selection is followed back.
    if (after.selected >= 0) {
      EXPECT_EQ(model.ItemData(back.selected), c.rows[static_cast<std::size_t>(after.selected)]) << c.what;
    }
  }
}

TEST(RowModel, SortingUnderAFilterSortsEveryRowAndAppendedRowsAreAskedAbout) {
  const std::vector<std::string> texts{"d", "c", "b", "a", "e"};
  RowModel model;
  model.Append({1, 2, 3, 4});
  // Item data 5 is not in the model yet; it is listed so that the later Append has one row to show
  // and one to hide. The model keeps a pointer to this filter, so the filter must stay alive until
  // it is replaced.
  ShowOnly filter({1, 3, 5});
  model.SetFilter(&filter, {});
  EXPECT_EQ(model.rows(), (std::vector<std::uint32_t>{1, 3}));
  // The text callback is asked by index among all rows.
  const RowModel::RowText text = [&](int index, std::string&) -> std::string_view {
    return texts[model.AllItemData(index) - 1];
  };
  // All rows sort to 4, 3, 2, 1, of which 3 and 1 are shown. The selection was on shown index 1,
  // item data 3, and moves to 0; the focus on item data 1 moves to 1.
  const RowModel::Marks after = model.Sort(text, {1}, {1, 0});
  EXPECT_EQ(model.rows(), (std::vector<std::uint32_t>{3, 1}));
  EXPECT_EQ(after.selected, 0);
  EXPECT_EQ(after.focused, 1);
  model.Append({5, 2});
  EXPECT_EQ(model.rows(), (std::vector<std::uint32_t>{3, 1, 5}));
  model.SetFilter(nullptr, {});
  EXPECT_EQ(model.rows(), (std::vector<std::uint32_t>{4, 3, 2, 1, 5, 2}));
}

// Rows whose cells in columns 1 and 2 are drawn from a few texts, so that
// ties are common; a change of a few rows, placed in order, must give what
// sorting every row anew by the same columns gives.
struct TwoColumnRows {
  std::vector<std::string> first;
  std::vector<std::string> second;

  // The callback keeps a pointer to this object and reads the vectors at each call, so it sees
  // texts changed after it was made. The object must outlive it.
  RowModel::ItemText ItemText() const {
    return [this](const RowModel::SortLevel& level, std::uint32_t data, std::string&) -> std::string_view {
      return level.column == 1 ? first[data - 1] : second[data - 1];
    };
  }
  void SortAll(RowModel& model, bool firstAscending, bool secondAscending) const {
    const RowModel::ItemText text = ItemText();
    std::string scratch;
    // The least significant column is sorted first: the stable sort by column 1 then leaves rows
    // with equal keys in their column 2 order. Column 2 compares as numbers, column 1 as folded
    // text.
    for (const RowModel::SortLevel level : {RowModel::SortLevel{2, false, true, secondAscending},
                                            RowModel::SortLevel{1, false, false, firstAscending}}) {
      model.Sort([&](int index, std::string& s) { return text(level, model.AllItemData(index), s); }, level, {});
    }
  }
};

TEST(RowModel, AFewChangedRowsGoWhereSortingEveryRowPutsThem) {
  // The fixed seed makes every run draw the same rows and changes, so a failing round number can
  // be reproduced.
  std::mt19937 random(7);
  const char* texts[] = {"", "a", "B", "b", "c", "10", "9"};
  const auto pick = [&] { return std::string(texts[random() % 7]); };
  for (int round = 0; round < 200; ++round) {
    const bool firstAscending = round % 2 == 0;
    const bool secondAscending = round % 3 != 0;
    TwoColumnRows rows;
    const std::size_t count = 1 + random() % 30;
    RowModel model;
    RowModel fresh;  // every row sorted anew after each change
    std::vector<std::uint32_t> all;
    for (std::uint32_t data = 1; data <= count; ++data) {
      rows.first.push_back(pick());
      rows.second.push_back(pick());
      all.push_back(data);
    }
    model.Append(all);
    rows.SortAll(model, firstAscending, secondAscending);
    fresh.Append(all);
    rows.SortAll(fresh, firstAscending, secondAscending);
    // Without two known levels Insert would merely append and Reposition would leave the row in
    // place, and the comparison below would not test placing.
    ASSERT_EQ(model.order().size(), 2u);

    const RowModel::ItemText text = rows.ItemText();
    switch (round % 3) {
      case 0: {  // new rows
        std::vector<std::uint32_t> added;
        // The bound is drawn again at each check. It lies between 1 and 5, so i = 0 always passes
        // and i = 5 never does: one to five rows are added.
        for (std::size_t i = 0; i < 1 + random() % 5; ++i) {
          rows.first.push_back(pick());
          rows.second.push_back(pick());
          added.push_back(static_cast<std::uint32_t>(rows.first.size()));
        }
        // The new texts must be in place before this call, which reads them to find each row's
        // position.
        model.Insert(added, text, {});
        fresh.Append(added);
        break;
      }
      case 1: {  // one row's texts changed
        const std::uint32_t data = 1 + random() % count;
        rows.first[data - 1] = pick();
        rows.second[data - 1] = pick();
        model.Reposition(data, text, {});
        break;
      }
      case 2: {  // one row removed, the later ones renumbered
        const std::uint32_t data = 1 + random() % count;
        // The texts are erased at the same position so that they match the new numbers: when
        // contact 2 goes, contact 3 becomes 2 and its text moves from index 2 to index 1.
        model.RemoveAndRenumber(data, {});
        rows.first.erase(rows.first.begin() + (data - 1));
        rows.second.erase(rows.second.begin() + (data - 1));
        std::vector<std::uint32_t> left;
        for (std::uint32_t row : fresh.rows()) {
          if (row != data) left.push_back(row > data ? row - 1 : row);
        }
        fresh.Clear();
        fresh.Append(left);
        break;
      }
    }
    rows.SortAll(fresh, firstAscending, secondAscending);
    ASSERT_EQ(model.rows(), fresh.rows()) << "round " << round;
    // Sorting again by the same two columns must leave two levels in the order, not add further
    // ones.
    EXPECT_EQ(model.order(), fresh.order()) << "round " << round;
  }
}

TEST(RowModel, RowsInNoKnownOrderAreAppendedAndTheMarksFollow) {
  TwoColumnRows rows{{"b", "a", "c"}, {"", "", ""}};
  RowModel model;
  model.Append({1, 2});
  EXPECT_TRUE(model.order().empty());
  RowModel::Marks after = model.Insert({3}, rows.ItemText(), {1, 1});
  EXPECT_EQ(model.rows(), (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(after.selected, 1);
  rows.SortAll(model, true, true);
  EXPECT_EQ(model.rows(), (std::vector<std::uint32_t>{2, 1, 3}));
  // The selected contact 3 becomes 2 when contact 1 goes; a mark on the
  // removed row is dropped.
  after = model.RemoveAndRenumber(1, {2, 1});
  EXPECT_EQ(model.rows(), (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(after.selected, 1);
  EXPECT_EQ(after.focused, -1);
  model.Append({3});
  // Appending forgets the order even though the rows had just been sorted, since the new row was
  // not placed by its texts.
  EXPECT_TRUE(model.order().empty());
}

}  // namespace
