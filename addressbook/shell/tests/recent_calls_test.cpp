#include "addressbook/shell/recent_calls.h"

#include <gtest/gtest.h>

#include <map>

namespace zentalo::addressbook {
namespace {

class MemoryFiles final : public CallHistoryFiles {
 public:
  bool Append(const std::string& path, std::string_view text) override {
    files[path] += text;
    return true;
  }
  std::optional<std::string> Read(const std::string& path) override { return files[path]; }
  bool Replace(const std::string& path, std::string_view content) override {
    files[path] = std::string(content);
    return true;
  }
  std::uint64_t Size(const std::string& path) override { return files[path].size(); }
  std::map<std::string, std::string> files;
};

class Recorder final : public RecentCallsActions {
 public:
  void Dial(const std::string& number) override { trace.push_back("dial " + number); }
  void AddToContacts(const std::string& number) override { trace.push_back("add " + number); }
  bool AskYesNo(const std::string& question) override {
    trace.push_back("ask " + question);
    return answer;
  }
  std::vector<std::string> trace;
  bool answer = false;
};

Person Contact(const char* first, const char* last, std::size_t field, const char* number) {
  Person p;
  p.Set(Person::FirstName, first);
  p.Set(Person::LastName, last);
  p.Set(field, number);
  return p;
}

class RecentCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Record("2026-12-17 09:00:00", CallDirection::kIncoming, "(555) 010-0100", "SOFTPHONE NAME");
    Record("2026-12-17 09:05:00", CallDirection::kOutgoing, "5550199", "");
    Record("2026-12-17 09:10:00", CallDirection::kIncoming, "5550177", "Shown Caller");
  }
  void Record(const char* time, CallDirection direction, const char* number, const char* name) {
    ASSERT_TRUE(history_.Record({time, direction, number, name}));
  }

  MemoryFiles files_;
  CallHistory history_{files_, "Calls$1.log"};
  Recorder actions_;
  RecentCalls calls_{history_, actions_};
  std::vector<Person> contacts_{Contact("Ann", "Lee", Person::WorkPhone, "555-010-0100"),
                                Contact("Bob", "Ray", Person::HomeMobile, "1 555 0199")};
};

TEST_F(RecentCallsTest, NewestFirstWithTodaysContactNames) {
  calls_.Reload(contacts_);
  ASSERT_EQ(calls_.RowCount(), 3u);
  const struct {
    std::size_t row;
    const char* time;
    const char* direction;
    const char* name;
    const char* number;
  } expected[] = {
      {0, "2026-12-17 09:10:00", "Incoming", "Shown Caller", "5550177"},  // no contact: the name recorded
      {1, "2026-12-17 09:05:00", "Outgoing", "Bob Ray", "5550199"},
      {2, "2026-12-17 09:00:00", "Incoming", "Ann Lee", "(555) 010-0100"},  // the contact's name wins
  };
  for (const auto& e : expected) {
    EXPECT_EQ(calls_.Cell(e.row, RecentCallsColumn::kTime), e.time) << e.row;
    EXPECT_EQ(calls_.Cell(e.row, RecentCallsColumn::kDirection), e.direction) << e.row;
    EXPECT_EQ(calls_.Cell(e.row, RecentCallsColumn::kName), e.name) << e.row;
    EXPECT_EQ(calls_.Cell(e.row, RecentCallsColumn::kNumber), e.number) << e.row;
  }
  EXPECT_EQ(calls_.Cell(99, RecentCallsColumn::kNumber), "");

  // The contact renamed since: the next reload shows the current name.
  contacts_[0].Set(Person::FirstName, "Anne");
  calls_.Reload(contacts_);
  EXPECT_EQ(calls_.Cell(2, RecentCallsColumn::kName), "Anne Lee");
}

TEST_F(RecentCallsTest, RowCommandsReachTheActions) {
  calls_.Reload(contacts_);
  calls_.Dial(1);
  calls_.AddToContacts(0);
  calls_.Dial(7);  // past the end: nothing
  calls_.AddToContacts(7);
  EXPECT_EQ(actions_.trace, (std::vector<std::string>{"dial 5550199", "add 5550177"}));
}

TEST_F(RecentCallsTest, ClearAsksFirst) {
  calls_.Reload(contacts_);
  const struct {
    bool answer;
    std::size_t rowsAfter;
  } cases[] = {{false, 3}, {true, 0}};
  for (const auto& c : cases) {
    actions_.answer = c.answer;
    EXPECT_EQ(calls_.Clear(), c.answer);
    EXPECT_EQ(calls_.RowCount(), c.rowsAfter);
    calls_.Reload(contacts_);
    EXPECT_EQ(calls_.RowCount(), c.rowsAfter);
  }
  EXPECT_EQ(actions_.trace, (std::vector<std::string>(2, std::string("ask ") + kClearCallsQuestion)));
}

TEST_F(RecentCallsTest, AChangedStampAsksForAReload) {
  EXPECT_TRUE(calls_.NoteStamp({10, 1}));
  EXPECT_FALSE(calls_.NoteStamp({10, 1}));
  EXPECT_TRUE(calls_.NoteStamp({10, 2}));
  EXPECT_TRUE(calls_.NoteStamp({11, 2}));
}

}  // namespace
}  // namespace zentalo::addressbook
