/*
 * Checks the call history's line format, its reading and its trimming, and how it copes with torn,
 * locked or concurrently cleared files, all without a disk. The formatting and parsing functions
 * are called directly, mostly on tables of cases; CallHistory runs over an in-memory
 * CallHistoryFiles that counts appends, reads and replaces, can refuse to open, and can run a hook
 * right after a read. Some tests put content straight into its map, then judge by what Load
 * returns and by the counts. No state passes from one test to another, so they can run in any
 * order.
 */
#include "calls/call_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>

namespace zentalo {
namespace {

// The braces fill CallRecord by position, so this order must match the order of its fields: number
// and name are both strings, and swapping them in the struct would still compile. The time is not
// checked here, which lets a case pass a bad one.
CallRecord Call(std::string time, CallDirection direction, std::string number, std::string name = "") {
  return {std::move(time), direction, std::move(number), std::move(name)};
}

// The time is the same in every line, so a newest-first result can only come from the line's place
// in the file. The number tells lines apart: i = 2 gives 5550002.
std::string NumberedLine(int i) {
  return FormatCallLine(Call("2026-12-17 10:00:00", CallDirection::kOutgoing, std::to_string(5550000 + i)));
}

// Files in memory; a locked path refuses every open.
class MemoryFiles final : public CallHistoryFiles {
 public:
  bool Append(const std::string& path, std::string_view text) override {
    if (locked) return false;
    files[path] += text;
    ++appends;
    return true;
  }
  std::optional<char> LastByte(const std::string& path) override {
    // `files[path]` adds an empty entry for a path not seen before, so a missing file and an empty
    // one both give nothing, as the interface asks.
    if (locked || files[path].empty()) return std::nullopt;
    return files[path].back();
  }
  std::optional<std::string> Read(const std::string& path) override {
    if (locked) return std::nullopt;
    ++reads;
    // Copied before the hook runs: the caller gets the content as it stood, and the hook's change
    // shows only in the file. That is the gap ReplaceIfUnchanged has to notice.
    std::string content = files[path];
    // What another process does just after this read.
    if (afterRead) afterRead();
    return content;
  }
  bool Replace(const std::string& path, std::string_view content) override {
    if (locked) return false;
    files[path] = std::string(content);
    ++replaces;
    return true;
  }
  bool ReplaceIfUnchanged(const std::string& path, std::string_view before, std::string_view content) override {
    // A refusal leaves `replaces` as it was, which is how a test tells a trim given up from one
    // carried out.
    if (locked || files[path] != before) return false;
    return Replace(path, content);
  }
  // Answers even while locked; Record does not get this far then, because its Append fails first.
  std::uint64_t Size(const std::string& path) override { return files[path].size(); }
  std::string LastFailure() override { return "Locked."; }

  std::map<std::string, std::string> files;
  bool locked = false;
  std::function<void()> afterRead;
  int appends = 0;
  int reads = 0;
  int replaces = 0;
};

std::vector<std::string> Numbers(const std::vector<CallRecord>& calls) {
  std::vector<std::string> numbers;
  for (const CallRecord& call : calls) numbers.push_back(call.number);
  return numbers;
}

TEST(CallHistoryTest, PathSitsBesideTheContactFile) {
  EXPECT_EQ(CallHistoryPathFor("C:\\Tools\\", "555"), "C:\\Tools\\Calls$555.log");
  EXPECT_EQ(CallHistoryPathFor("", ""), "Calls$.log");
}

TEST(CallHistoryTest, FormatsOneLinePerCall) {
  struct Case {
    const char* name;
    CallRecord record;
    // The whole line with its LF; empty where the record is refused.
    std::string line;
  } cases[] = {
      {"incoming with a name", Call("2026-12-17 04:50:12", CallDirection::kIncoming, "5550100", "Ann Lee"),
       "2026-12-17 04:50:12\tin\t5550100\tAnn Lee\n"},
      {"outgoing without a name", Call("2026-01-02 03:04:05", CallDirection::kOutgoing, "1-555-0100"),
       "2026-01-02 03:04:05\tout\t1-555-0100\t\n"},
      {"tabs and line ends become blanks", Call("2026-12-17 04:50:12", CallDirection::kIncoming, "555\t0100\r\n", "A\tB\nC"),
       "2026-12-17 04:50:12\tin\t555 0100\tA B C\n"},
      {"no number: nothing", Call("2026-12-17 04:50:12", CallDirection::kIncoming, " \t ", "Ann"), ""},
      {"bad time: nothing", Call("yesterday", CallDirection::kIncoming, "5550100"), ""},
      {"long name cut", Call("2026-12-17 04:50:12", CallDirection::kIncoming, "1", std::string(500, 'n')),
       "2026-12-17 04:50:12\tin\t1\t" + std::string(kCallNameMaxLength, 'n') + "\n"},
      {"a long name in another script cut before a character",
       Call("2026-12-17 04:50:12", CallDirection::kIncoming, "1", "n" + [] {
         std::string name;
         for (int i = 0; i < 100; ++i) name += "\xD0\x94";
         return name;
       }()),
       "2026-12-17 04:50:12\tin\t1\tn" + [] {
         std::string name;
         // The one-byte "n" in front puts the limit inside a character: 1 + 79 * 2 = 159 bytes
         // fit, and an 80th pair would need 161 of the 160 allowed. The expected name is therefore
         // one byte short of the limit.
         for (std::size_t i = 0; i < (kCallNameMaxLength - 1) / 2; ++i) name += "\xD0\x94";
         return name;
       }() + "\n"},
      {"the longest number a DIAL carries kept whole",
       Call("2026-12-17 04:50:12", CallDirection::kOutgoing, std::string(kMaxDialNumberLength, '5')),
       "2026-12-17 04:50:12\tout\t" + std::string(kMaxDialNumberLength, '5') + "\t\n"},
      {"a number too long to dial again: nothing",
       Call("2026-12-17 04:50:12", CallDirection::kOutgoing, std::string(kMaxDialNumberLength + 1, '5')), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatCallLine(c.record), c.line) << c.name;
  EXPECT_EQ(FormatCallTime(2026, 1, 2, 3, 4, 5), "2026-01-02 03:04:05");
}

TEST(CallHistoryTest, ParsesGoodLinesAndRefusesDamagedOnes) {
  struct Case {
    const char* name;
    std::string line;
    // The longest number and name with "out" come to exactly kCallLineMaxLength, so that case
    // holds the length check to the limit itself. In the control character case the count of 28
    // takes in the literal's own terminator too, so two NULs stand inside the number; without a
    // count the string would end at "555" and the line would parse as good.
    bool good;
  } cases[] = {
      {"incoming", "2026-12-17 04:50:12\tin\t5550100\tAnn Lee", true},
      {"outgoing, CR LF end", "2026-12-17 04:50:12\tout\t5550100\t\r", true},
      {"empty", "", false},
      {"three fields", "2026-12-17 04:50:12\tin\t5550100", false},
      {"five fields", "2026-12-17 04:50:12\tin\t5550100\tAnn\tx", false},
      {"unknown direction", "2026-12-17 04:50:12\tsideways\t5550100\t", false},
      {"bad time", "2026-12-17T04:50:12\tin\t5550100\t", false},
      {"cut time", "2026-12-17 04:5\tin\t5550100\t", false},
      {"empty number", "2026-12-17 04:50:12\tin\t\tAnn", false},
      {"blank number", "2026-12-17 04:50:12\tin\t   \tAnn", false},
      {"control character", std::string("2026-12-17 04:50:12\tin\t555\0", 28) + "100\t", false},
      {"overlong", "2026-12-17 04:50:12\tin\t5550100\t" + std::string(kCallLineMaxLength, 'x'), false},
      {"a line of 100,000 characters", std::string(100000, '7'), false},
      {"the longest number and name", "2026-12-17 04:50:12\tout\t" + std::string(kMaxDialNumberLength, '5') + "\t" +
                                          std::string(kCallNameMaxLength, 'n'), true},
      {"a number too long to dial", "2026-12-17 04:50:12\tout\t" + std::string(kMaxDialNumberLength + 1, '5') + "\t",
       false},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCallLine(c.line).has_value(), c.good) << c.name;

  const auto record = ParseCallLine("2026-12-17 04:50:12\tout\t5550100\tAnn Lee");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->time, "2026-12-17 04:50:12");
  EXPECT_EQ(record->direction, CallDirection::kOutgoing);
  EXPECT_EQ(record->number, "5550100");
  EXPECT_EQ(record->name, "Ann Lee");
  // Blanks around a field go, as when it was written.
  EXPECT_EQ(ParseCallLine("2026-12-17 04:50:12\tout\t 5550100 \tAnn \r")->name, "Ann");
}

TEST(CallHistoryTest, NewestFirstSkippingDamagedLines) {
  // Only good lines count towards `keep`: the garbage, the 100,000 x's and the empty lines are
  // passed over, so a `keep` of 2 below still finds two calls.
  const std::string content = NumberedLine(1) + "garbage\n" + std::string(100000, 'x') + "\n" + NumberedLine(2) +
                              "\n\n" + NumberedLine(3) + "2026-12-17 10:00";  // the last line half written
  const auto calls = ParseCallHistory(content);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].number, "5550003");
  EXPECT_EQ(calls[1].number, "5550002");
  EXPECT_EQ(calls[2].number, "5550001");
  EXPECT_EQ(ParseCallHistory(content, 2).size(), 2u);
  // A whole call without its LF yet is still being written: not shown.
  EXPECT_EQ(Numbers(ParseCallHistory(NumberedLine(1) + NumberedLine(2).substr(0, NumberedLine(2).size() - 1))),
            (std::vector<std::string>{"5550001"}));
}

TEST(CallHistoryTest, TenMegabytesOfRandomBytesKeepTheGoodLines) {
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(20261217);
  std::string content(10 * 1024 * 1024, '\0');
  for (char& c : content) c = static_cast<char>(random());
  // The random bytes start after one LF and are closed by another, so neither good line runs into
  // them.
  content = NumberedLine(1) + content + "\n" + NumberedLine(2);
  const auto calls = ParseCallHistory(content);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().number, "5550002");
  EXPECT_EQ(calls.back().number, "5550001");
  // A trim rewrites calls through FormatCallLine, so a record that parsed but formatted to nothing
  // would vanish there.
  for (const CallRecord& call : calls) EXPECT_FALSE(FormatCallLine(call).empty());
}

TEST(CallHistoryTest, RecordAppendsAndTrimsToTheNewestThousand) {
  MemoryFiles files;
  CallHistory history(files, "Calls$1.log");
  // 1,100 lines are still within keep plus slack and 1,101 are not, so the trim falls on the very
  // last call.
  const int total = static_cast<int>(kCallHistoryKeep + kCallHistoryTrimSlack) + 1;
  for (int i = 1; i <= total; ++i) {
    ASSERT_EQ(history.Record(Call("2026-12-17 10:00:00", CallDirection::kIncoming, std::to_string(i))),
              RecordResult::kRecorded);
  }
  EXPECT_EQ(files.appends, total);
  EXPECT_EQ(files.replaces, 1);  // once past the slack, not on every call
  const auto calls = history.Load();
  ASSERT_EQ(calls.size(), kCallHistoryKeep);
  EXPECT_EQ(calls.front().number, std::to_string(total));
  // 1101 - 1000 + 1 = 102: the trim dropped calls 1 to 101.
  EXPECT_EQ(calls.back().number, std::to_string(total - static_cast<int>(kCallHistoryKeep) + 1));
}

TEST(CallHistoryTest, ATornLastLineIsSkippedAndTheNextCallKept) {
  // A LF alone would not be enough to end this line: cut in the name, it would read as a good call
  // from "Ann Le", and cut after the last tab, as a good call without a name. The DEL in front of
  // the LF makes both fail the control character check.
  const std::string torn = "2026-12-17 10:00:00\tin\t5550099\tAnn Le";
  struct Case {
    const char* what;
    // The 25 bytes kept in the second case are the time (19), the direction with its two tabs (4)
    // and the first two digits of the number.
    std::string tail;
  } cases[] = {
      {"cut in the name", torn},
      {"cut in the number", torn.substr(0, 25)},
      {"cut after the last tab", "2026-12-17 10:00:00\tin\t5550099\t"},
      {"cut in the time", "2026-12"},
      {"zeros after a power cut", std::string(64, '\0')},
      {"cut, then zeros", torn + std::string(64, '\0')},
  };
  for (const Case& c : cases) {
    MemoryFiles files;
    files.files["Calls$1.log"] = NumberedLine(1) + c.tail;
    CallHistory history(files, "Calls$1.log");
    ASSERT_EQ(history.Record(Call("2026-12-17 10:00:00", CallDirection::kOutgoing, "5550002")),
              RecordResult::kRecorded)
        << c.what;
    EXPECT_EQ(Numbers(history.Load()), (std::vector<std::string>{"5550002", "5550001"})) << c.what;
    // Still one write, and the file itself is not read.
    EXPECT_EQ(files.appends, 1) << c.what;
    // The file is far below kCallHistoryTrimCheckBytes, so Record has no reason to read it back.
    EXPECT_EQ(files.reads, 1) << c.what;  // the Load's
  }
}

TEST(CallHistoryTest, ANumberTooLongToDialAgainIsRefusedNotCut) {
  MemoryFiles files;
  CallHistory history(files, "Calls$1.log");
  // Refused before the file is touched, and told apart from a missing number, which gives
  // kRecorded.
  EXPECT_EQ(history.Record(Call("2026-12-17 10:00:00", CallDirection::kOutgoing, std::string(kMaxDialNumberLength + 1, '5'))),
            RecordResult::kNumberTooLong);
  EXPECT_EQ(files.appends, 0);
  EXPECT_EQ(history.Record(Call("2026-12-17 10:00:00", CallDirection::kOutgoing, std::string(kMaxDialNumberLength, '5'))),
            RecordResult::kRecorded);
  EXPECT_EQ(Numbers(history.Load()), (std::vector<std::string>{std::string(kMaxDialNumberLength, '5')}));
}

TEST(CallHistoryTest, AClearDuringATrimIsNotUndone) {
  MemoryFiles files;
  CallHistory history(files, "Calls$1.log");
  // Seeded with the most lines that need no trim, so the one Record below makes it 1,101 and sets
  // the trim off.
  for (std::size_t i = 0; i < kCallHistoryKeep + kCallHistoryTrimSlack; ++i) files.files[history.Path()] += NumberedLine(1);
  // The address book clears between the trim's read and its replace.
  files.afterRead = [&] { files.files[history.Path()].clear(); };
  // Still kRecorded: the call was appended before the clear, which then took it away with the
  // rest.
  ASSERT_EQ(history.Record(Call("2026-12-17 10:00:00", CallDirection::kIncoming, "5550002")), RecordResult::kRecorded);
  files.afterRead = nullptr;
  EXPECT_TRUE(history.Load().empty());
  EXPECT_EQ(files.replaces, 0);
}

TEST(CallHistoryTest, TrimKeepsGoodLinesOnlyInFileOrder) {
  std::string content;
  // Damaged lines count towards the need for a trim but not towards what it keeps: 1,200 lines are
  // too many, yet all 600 good ones fit within the 1,000. The last good one is i = 1198.
  for (int i = 0; i < 1200; ++i) content += (i % 2 == 0 ? NumberedLine(i) : std::string("damaged\n"));
  EXPECT_TRUE(CallHistoryNeedsTrim(content));
  const std::string trimmed = TrimCallHistory(content);
  EXPECT_FALSE(CallHistoryNeedsTrim(trimmed));
  const auto calls = ParseCallHistory(trimmed);
  ASSERT_EQ(calls.size(), 600u);
  EXPECT_EQ(calls.front().number, "5551198");
  EXPECT_EQ(trimmed.substr(0, NumberedLine(0).size()), NumberedLine(0));
}

TEST(CallHistoryTest, LockedFileIsReportedNotFatal) {
  MemoryFiles files;
  CallHistory history(files, "Calls$1.log");
  ASSERT_EQ(history.Record(Call("2026-12-17 10:00:00", CallDirection::kIncoming, "1")), RecordResult::kRecorded);
  files.locked = true;
  EXPECT_EQ(history.Record(Call("2026-12-17 10:00:01", CallDirection::kIncoming, "2")), RecordResult::kNotWritten);
  // An unreadable file and an empty one look the same from Load; the call is still there once the
  // lock is gone.
  EXPECT_TRUE(history.Load().empty());
  EXPECT_FALSE(history.Clear());
  EXPECT_EQ(history.LastFailure(), "Locked.");
  files.locked = false;
  // One call, not two: the refused one is not held back and written later.
  ASSERT_EQ(history.Load().size(), 1u);
  EXPECT_TRUE(history.Clear());
  EXPECT_TRUE(history.Load().empty());
}

}  // namespace
}  // namespace zentalo
