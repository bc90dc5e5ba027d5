/*
 * Runs CallHistory over the Win32 file layer in a temporary folder, once through record, load and
 * clear, and once with the file locked by another handle.
 */
#include "platform/call_history_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "platform/scoped_handle.h"
#include "tests/support/test_files.h"

namespace zentalo {
namespace {

// Records differ in their number alone, so the tests tell them apart by it.
CallRecord Call(const std::string& number) {
  return {"2026-12-17 10:00:00", CallDirection::kIncoming, number, "Ann Lee"};
}

TEST(Win32CallHistoryFiles, RecordsLoadsAndClearsOnDisk) {
  testing::TempFolder folder;
  platform::Win32CallHistoryFiles files;
  CallHistory history(files, CallHistoryPathFor(folder.path(), "555"));
  EXPECT_TRUE(history.Load().empty());  // no file yet
  ASSERT_TRUE(history.Record(Call("5550100")));
  ASSERT_TRUE(history.Record(Call("5550101")));
  const auto calls = history.Load();
  ASSERT_EQ(calls.size(), 2u);
  // The newest call comes first: 5550101 was recorded second and is at index 0.
  EXPECT_EQ(calls[0].number, "5550101");
  EXPECT_EQ(calls[0].name, "Ann Lee");
  EXPECT_TRUE(history.Clear());
  EXPECT_TRUE(history.Load().empty());
  // No file with the ".new" suffix may be left beside the history.
  EXPECT_EQ(GetFileAttributesA((history.Path() + ".new").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Win32CallHistoryFiles, LockedFileLosesOnlyTheNewLine) {
  testing::TempFolder folder;
  platform::Win32CallHistoryFiles files;
  CallHistory history(files, CallHistoryPathFor(folder.path(), "555"));
  ASSERT_TRUE(history.Record(Call("5550100")));
  {
    // Another program holds it open and shares nothing.
    const platform::ScopedHandle lock(CreateFileA(history.Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    // Share mode 0 makes other opens fail while this handle lives; without the lock the next two
    // checks would prove nothing.
    ASSERT_TRUE(lock);
    EXPECT_FALSE(history.Record(Call("5550101")));
    EXPECT_TRUE(history.Load().empty());
  }
  // The scope's end closed the lock. The first call is still there, and the refused one was not
  // added later.
  const auto calls = history.Load();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].number, "5550100");
}

}  // namespace
}  // namespace zentalo
