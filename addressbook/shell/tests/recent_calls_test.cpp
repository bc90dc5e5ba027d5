/*
 * Checks the list of recent calls against a real CallHistory kept on in-memory files. The fixture
 * records three calls, oldest first; a test then calls Reload with the contacts, reads rows and
 * cells, and looks at the trace that the recording actions leave. Calls recorded later show up
 * only after another Reload, whereas a successful Clear empties the rows at once. File failures
 * and the user's answer are switched through plain fields on the two fakes.
 */
#include "addressbook/shell/recent_calls.h"

#include <gtest/gtest.h>

#include <map>

namespace zentalo::addressbook {
namespace {

// Files in memory; `replaceFails` refuses to replace, for `failure`.
class MemoryFiles final : public CallHistoryFiles {
 public:
  bool Append(const std::string& path, std::string_view text) override {
    files[path] += text;
    return true;
  }
  std::optional<char> LastByte(const std::string& path) override {
    // An unknown path gets an empty entry here, so a file that does not exist and an empty one
    // both have no last byte.
    if (files[path].empty()) return std::nullopt;
    return files[path].back();
  }
  std::optional<std::string> Read(const std::string& path) override { return files[path]; }
  bool Replace(const std::string& path, std::string_view content) override {
    if (replaceFails) return false;
    files[path] = std::string(content);
    return true;
  }
  bool ReplaceIfUnchanged(const std::string& path, std::string_view before, std::string_view content) override {
    // Goes through Replace, so replaceFails refuses this too; false means either changed content
    // or a refused write.
    return files[path] == before && Replace(path, content);
  }
  std::uint64_t Size(const std::string& path) override { return files[path].size(); }
  std::string LastFailure() override { return failure; }
  std::map<std::string, std::string> files;
  bool replaceFails = false;
  std::string failure;
};

// Puts calls, questions and failures into one trace, so a test can check their order as well as
// their text. Questions are answered no unless a test sets the answer.
class Recorder final : public RecentCallsActions {
 public:
  void Dial(const std::string& number) override { trace.push_back("dial " + number); }
  void AddToContacts(const std::string& number) override { trace.push_back("add " + number); }
  bool AskYesNo(const std::string& question) override {
    trace.push_back("ask " + question);
    return answer;
  }
  void ShowFailure(const std::string& message) override { trace.push_back("fail " + message); }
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
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(history_.Record({time, direction, number, name}), RecordResult::kRecorded);
  }

  // Members are constructed in the order declared: the history takes the files, and the calls take
  // the history and the actions, so those must stand first.
  MemoryFiles files_;
  CallHistory history_{files_, "Calls$1.log"};
  Recorder actions_;
  RecentCalls calls_{history_, actions_};
  // Ann's number differs from the recorded one only in punctuation; Bob's also has a leading 1,
  // 15550199 against the recorded 5550199.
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
  // A row past the end gives empty text.
  EXPECT_EQ(calls_.Cell(99, RecentCallsColumn::kNumber), "");

  // The contact renamed since: the next reload shows the current name.
  contacts_[0].Set(Person::FirstName, "Anne");
  calls_.Reload(contacts_);
  EXPECT_EQ(calls_.Cell(2, RecentCallsColumn::kName), "Anne Lee");
}

TEST_F(RecentCallsTest, ACallToOrFromTheNumberWithOrWithoutItsCountryCodeIsNamed) {
  contacts_.push_back(Contact("Cy", "Fox", Person::HomePhone, "1-555-010-0177"));
  const struct {
    const char* number;
    const char* name;
  } cases[] = {
      {"15550100100", "Ann Lee"},  // a quick dial of 1-555-010-0100; Ann's is 555-010-0100
      {"1-555-010-0100", "Ann Lee"},
      {"+1 (555) 010-0100", "Ann Lee"},
      {"5550100177", "Cy Fox"},  // the reverse: stored with the 1, called without
      {"15550100177", "Cy Fox"},
      {"25550100100", ""},        // another leading digit is part of the number
      {"155501001001", ""},       // so is a 1 of a longer number
      {"+44 20 7946 0958", ""},
  };
  for (const auto& c : cases) {
    // No name is recorded, so a name in the cell can only come from a contact.
    Record("2026-12-17 10:00:00", CallDirection::kOutgoing, c.number, "");
    calls_.Reload(contacts_);
    // All cases share one time, so row 0 also shows that among equal times the call recorded last
    // comes first.
    EXPECT_EQ(calls_.Cell(0, RecentCallsColumn::kName), c.name) << c.number;
  }
}

TEST_F(RecentCallsTest, ACallKeepsItsRowWhenNewOnesArriveAndIsGoneAfterAClear) {
  calls_.Reload(contacts_);
  // A copy, so it outlives the reload that rebuilds the rows.
  const RecentCallRow chosen = calls_.Row(1);  // the dial of 5550199
  EXPECT_EQ(calls_.RowOf(chosen), std::optional<std::size_t>(1));
  Record("2026-12-17 09:15:00", CallDirection::kOutgoing, "5550199", "");  // the same number again, later
  Record("2026-12-17 09:20:00", CallDirection::kIncoming, "5550177", "");
  calls_.Reload(contacts_);
  // Two newer calls move it from row 1 to row 3. Row 1 now holds the 09:15 call to the same
  // number, so a match by number alone would find the wrong row.
  ASSERT_EQ(calls_.RowOf(chosen), std::optional<std::size_t>(3));
  EXPECT_EQ(calls_.Row(3).time, "2026-12-17 09:05:00");
  actions_.answer = true;
  ASSERT_TRUE(calls_.Clear());
  EXPECT_EQ(calls_.RowOf(chosen), std::nullopt);
}

TEST_F(RecentCallsTest, RowCommandsReachTheActions) {
  calls_.Reload(contacts_);
  calls_.Dial(1);
  calls_.AddToContacts(0);
  calls_.Dial(7);  // past the end: nothing
  calls_.AddToContacts(7);
  // The number goes out as recorded, 5550199, not as Bob's contact has it with the leading 1.
  EXPECT_EQ(actions_.trace, (std::vector<std::string>{"dial 5550199", "add 5550177"}));
}

TEST_F(RecentCallsTest, ClearAsksFirstAndSaysWhenItFailed) {
  calls_.Reload(contacts_);
  const std::string ask = std::string("ask ") + kClearCallsQuestion;
  // The cases share one history, so the clear that succeeds must come last. With no failure text
  // the message ends after its first sentence, without a trailing space.
  const struct {
    bool answer;
    bool replaceFails;
    const char* failure;
    std::size_t rowsAfter;
    std::vector<std::string> trace;
  } cases[] = {
      {false, false, "", 3, {ask}},
      {true, true, "Access is denied.", 3, {ask, "fail Zentalo could not clear the call history. Access is denied."}},
      {true, true, "", 3, {ask, "fail Zentalo could not clear the call history."}},
      {true, false, "", 0, {ask}},
  };
  for (const auto& c : cases) {
    actions_.trace.clear();
    actions_.answer = c.answer;
    files_.replaceFails = c.replaceFails;
    files_.failure = c.failure;
    EXPECT_EQ(calls_.Clear(), c.answer && !c.replaceFails);
    // Checked before the reload for what Clear did to the rows, and after it for what the file
    // still holds.
    EXPECT_EQ(calls_.RowCount(), c.rowsAfter);
    calls_.Reload(contacts_);
    EXPECT_EQ(calls_.RowCount(), c.rowsAfter);
    EXPECT_EQ(actions_.trace, c.trace);
  }
}

TEST_F(RecentCallsTest, AChangedStampAsksForAReload) {
  // The first stamp counts as a change; after that, a difference in either of its two values from
  // the last one noted is enough.
  EXPECT_TRUE(calls_.NoteStamp({10, 1}));
  EXPECT_FALSE(calls_.NoteStamp({10, 1}));
  EXPECT_TRUE(calls_.NoteStamp({10, 2}));
  EXPECT_TRUE(calls_.NoteStamp({11, 2}));
}

}  // namespace
}  // namespace zentalo::addressbook
