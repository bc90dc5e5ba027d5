/*
 * Runs the Win32 history files against real files in a temporary folder, mostly through
 * CallHistory, which keeps a reference to the files object and so is declared after it. Expected
 * texts are built with FormatCallLine, so they follow the line format by themselves. Files are
 * also written and read behind the history's back to set up torn or changed content. The lock test
 * needs a second thread, because a Win32 mutex lets its owning thread in again.
 */
#include "calls/win/call_history_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <future>
#include <thread>

#include "platform/scoped_handle.h"
#include "tests/support/test_files.h"

namespace zentalo {
namespace {

CallRecord Call(const std::string& number) {
  return {"2026-12-17 10:00:00", CallDirection::kIncoming, number, "Ann Lee"};
}

std::vector<std::string> Numbers(const std::vector<CallRecord>& calls) {
  std::vector<std::string> numbers;
  for (const CallRecord& call : calls) numbers.push_back(call.number);
  return numbers;
}

// Holds the history's replace lock on a thread of its own (the lock is a
// mutex: the test's own thread would be let in again) until it goes away.
class LockHolder {
 public:
  // The thread starts in the constructor and uses both promises at once, so thread_ must stay the
  // last member: members are initialised in the order of their declaration. The lock is taken and
  // released inside the thread's function, since only the thread that owns a mutex can release it.
  explicit LockHolder(const std::string& path)
      : thread_([this, path] {
          const CallHistoryReplaceLock lock(path);
          held_.set_value(lock.held());
          release_.get_future().wait();
        }) {}
  ~LockHolder() {
    // The thread waits for this value, so it has to be set before the join, which would otherwise
    // never return. After the join the lock is free again.
    release_.set_value();
    thread_.join();
  }
  // Blocks until the thread has tried the lock. It can be called once only, as get() empties the
  // future.
  bool Held() { return heldFuture_.get(); }

 private:
  std::promise<bool> held_;
  std::future<bool> heldFuture_ = held_.get_future();
  std::promise<void> release_;
  std::thread thread_;
};

TEST(Win32CallHistoryFiles, RecordsLoadsAndClearsOnDisk) {
  testing::TempFolder folder;
  Win32CallHistoryFiles files;
  CallHistory history(files, CallHistoryPathFor(folder.path(), "555"));
  EXPECT_TRUE(history.Load().empty());  // no file yet
  ASSERT_EQ(history.Record(Call("5550100")), RecordResult::kRecorded);
  ASSERT_EQ(history.Record(Call("5550101")), RecordResult::kRecorded);
  const auto calls = history.Load();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].number, "5550101");
  EXPECT_EQ(calls[0].name, "Ann Lee");
  EXPECT_TRUE(history.Clear());
  EXPECT_TRUE(history.Load().empty());
  // The text written beside the file has been moved over it, so no ".new" file stays behind.
  EXPECT_EQ(GetFileAttributesA((history.Path() + ".new").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Win32CallHistoryFiles, LockedFileLosesOnlyTheNewLine) {
  testing::TempFolder folder;
  Win32CallHistoryFiles files;
  CallHistory history(files, CallHistoryPathFor(folder.path(), "555"));
  ASSERT_EQ(history.Record(Call("5550100")), RecordResult::kRecorded);
  {
    // Another program holds it open and shares nothing.
    const platform::ScopedHandle lock(CreateFileA(history.Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(lock);
    // A share mode of 0 makes every further open fail, for appending and for reading alike, until
    // the handle closes at the end of the block.
    EXPECT_EQ(history.Record(Call("5550101")), RecordResult::kNotWritten);
    EXPECT_TRUE(history.Load().empty());
  }
  const auto calls = history.Load();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].number, "5550100");
}

TEST(Win32CallHistoryFiles, ATornLastLineOnDiskIsEndedBeforeTheNextCall) {
  const std::string first = FormatCallLine(Call("5550100"));
  const struct {
    const char* what;
    std::string tail;
  } cases[] = {
      {"a line cut short", "2026-12-17 10:00:00\tin\t5550199\tAnn Le"},
      {"the zeros of a power cut", std::string(512, '\0')},
  };
  for (const auto& c : cases) {
    testing::TempFolder folder;
    Win32CallHistoryFiles files;
    CallHistory history(files, CallHistoryPathFor(folder.path(), "555"));
    ASSERT_TRUE(testing::WriteFileBytes(history.Path(), first + c.tail)) << c.what;
    // For the zeros this is an optional holding '\0', which differs from the empty optional of a
    // missing or empty file.
    EXPECT_EQ(files.LastByte(history.Path()), std::optional<char>(c.tail.back())) << c.what;
    ASSERT_EQ(history.Record(Call("5550101")), RecordResult::kRecorded) << c.what;
    // 5550199 must not show up, although the torn line's time, direction and number are whole.
    EXPECT_EQ(Numbers(history.Load()), (std::vector<std::string>{"5550101", "5550100"})) << c.what;
    EXPECT_EQ(files.LastByte(history.Path()), std::optional<char>('\n')) << c.what;
  }
}

TEST(Win32CallHistoryFiles, ATrimReplacesOnlyTheFileItRead) {
  testing::TempFolder folder;
  Win32CallHistoryFiles files;
  const std::string path = CallHistoryPathFor(folder.path(), "555");
  const std::string read = FormatCallLine(Call("5550100")) + FormatCallLine(Call("5550101"));
  ASSERT_TRUE(testing::WriteFileBytes(path, ""));  // cleared since it was read
  // The file now reads as "", which differs from the two lines in `read`, so the call returns
  // before anything is written.
  EXPECT_FALSE(files.ReplaceIfUnchanged(path, read, FormatCallLine(Call("5550101"))));
  EXPECT_EQ(testing::ReadFileBytes(path), "");
  ASSERT_TRUE(testing::WriteFileBytes(path, read));
  EXPECT_TRUE(files.ReplaceIfUnchanged(path, read, FormatCallLine(Call("5550101"))));
  EXPECT_EQ(testing::ReadFileBytes(path), FormatCallLine(Call("5550101")));
}

TEST(Win32CallHistoryFiles, NoReplaceWhileAnotherHoldsTheLockAndAClearSaysWhy) {
  testing::TempFolder folder;
  Win32CallHistoryFiles files;
  CallHistory history(files, CallHistoryPathFor(folder.path(), "555"));
  ASSERT_EQ(history.Record(Call("5550100")), RecordResult::kRecorded);
  const std::string before = testing::ReadFileBytes(history.Path());
  {
    LockHolder other(history.Path());
    ASSERT_TRUE(other.Held());
    EXPECT_FALSE(history.Clear());
    EXPECT_FALSE(history.LastFailure().empty());
    // `before` matches the file here, so only the held lock can make this fail.
    EXPECT_FALSE(files.ReplaceIfUnchanged(history.Path(), before, ""));
    EXPECT_EQ(testing::ReadFileBytes(history.Path()), before);
  }
  EXPECT_TRUE(history.Clear());
  EXPECT_TRUE(history.Load().empty());
}

}  // namespace
}  // namespace zentalo
