#include "addressbook/sync/win/sync_saver.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/scoped_handle.h"

namespace {

using zentalo::addressbook::sync::SyncSaver;

// Saves that note their names; the first waits until released, so that
// the others are asked for while it is written.
struct Saves {
  zentalo::platform::ScopedHandle started{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  zentalo::platform::ScopedHandle release{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::mutex lock;
  std::vector<std::string> written;

  SyncSaver::Save Named(const std::string& name, bool waits = false, bool fails = false) {
    return [this, name, waits, fails](std::string& error) {
      if (waits) {
        SetEvent(started.get());
        WaitForSingleObject(release.get(), INFINITE);
      }
      const std::lock_guard<std::mutex> hold(lock);
      written.push_back(name);
      if (fails) error = "disk full";
      return !fails;
    };
  }
};

TEST(SyncSaver, WritesTheLatestOfTheSavesAskedForMeanwhileAndNeverWaits) {
  Saves saves;
  SyncSaver saver;
  EXPECT_FALSE(saver.Busy());
  ASSERT_TRUE(saver.Write(saves.Named("first", true)));
  ASSERT_EQ(WaitForSingleObject(saves.started.get(), 10000), WAIT_OBJECT_0);
  EXPECT_TRUE(saver.Busy());
  // Asked for while the first is written: only the latest waits.
  ASSERT_TRUE(saver.Write(saves.Named("second")));
  ASSERT_TRUE(saver.Write(saves.Named("third", false, true)));
  SetEvent(saves.release.get());
  saver.Wait();
  EXPECT_FALSE(saver.Busy());
  EXPECT_EQ(saves.written, (std::vector<std::string>{"first", "third"}));
  EXPECT_TRUE(saver.TakeFailure());
  EXPECT_FALSE(saver.TakeFailure());  // said once

  // Idle again: the next save starts a thread of its own.
  ASSERT_TRUE(saver.Write(saves.Named("fourth")));
  saver.Wait();
  EXPECT_EQ(saves.written.back(), "fourth");
  EXPECT_FALSE(saver.TakeFailure());
}

}  // namespace
