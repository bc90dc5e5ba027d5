// ShowContacts' wait for a starting address book, in this process: the
// "address book" is a window this test opens from inside the wait.
#include "companion/app/address_book_opener.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/win/command_channel.h"
#include "companion/app/win/address_book_peer.h"
#include "platform/message_loop_wait.h"
#include "platform/window.h"
#include "tests/support/test_files.h"

namespace zentalo::companion {
namespace {

constexpr UINT kDuringWait = WM_APP + 6;

class Helper : public platform::MessageMapped<Helper> {
 public:
  static const platform::MessageMapEntry<Helper> kMessageMap[];
  std::function<void()> duringWait;

 private:
  LRESULT OnDuringWait(WPARAM, LPARAM) {
    duringWait();
    return 0;
  }
};

const platform::MessageMapEntry<Helper> Helper::kMessageMap[] = {
    {kDuringWait, &Helper::OnDuringWait},
    {0, nullptr},
};

// A hidden top-level window titled like the address book's.
class FakeAddressBook : public platform::MessageMapped<FakeAddressBook> {
 public:
  static const platform::MessageMapEntry<FakeAddressBook> kMessageMap[];
};
const platform::MessageMapEntry<FakeAddressBook> FakeAddressBook::kMessageMap[] = {{0, nullptr}};

// The companion's side of the opener, with the real waits.
class Companion : public OpenerActions {
 public:
  explicit Companion(platform::MessageLoopWaits& waits) : waits_(waits) {}
  int requests = 0;
  bool ready = true;

  std::string UserId() override { return "ab12345678"; }
  bool Ready() override { return ready; }
  void ContactsRequestDone() override { ++requests; }
  bool Pause(unsigned milliseconds) override { return waits_.Pause(milliseconds); }

 private:
  platform::MessageLoopWaits& waits_;
};

class ShowContactsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(helper_.Create("ZentaloContactsHelper", "helper", WS_POPUP, 0, 0, 0, 10, 10));
    ASSERT_EQ(FindAddressBookWindow(), nullptr);
  }
  void TearDown() override {
    book_.Destroy();
    helper_.Destroy();
  }
  bool OpenBook() {
    return book_.Create("ZentaloFakeAddressBook", protocol::kAddressBookWindowTitle, WS_OVERLAPPEDWINDOW, 0, 0, 0, 200, 100);
  }

  // No Zentalo.exe in it: starting the address book fails silently.
  testing::TempFolder folder_;
  Helper helper_;
  FakeAddressBook book_;
  platform::MessageLoopWaits waits_;
  Companion companion_{waits_};
  int& requests_ = companion_.requests;
  bool& ready_ = companion_.ready;
  AddressBookPeer peer_{folder_.path()};
  AddressBookOpener opener_{peer_, companion_};
};

TEST_F(ShowContactsTest, ARequestDuringTheWaitIsCarriedOutAfterIt) {
  int requestsSeenInside = -1;
  helper_.duringWait = [&] {
    opener_.Open();  // returns at once: queued
    requestsSeenInside = requests_;
    OpenBook();
  };
  PostMessageA(helper_.hwnd(), kDuringWait, 0, 0);
  opener_.Open();
  EXPECT_EQ(requestsSeenInside, 0);
  // The first request found the window at its next look and showed it; the
  // queued one found it shown.
  EXPECT_EQ(requests_, 2);
  EXPECT_TRUE(IsWindowVisible(book_.hwnd()));
}

TEST_F(ShowContactsTest, ARequestQueuedWhileReadyIsDroppedOnceTheTelephoneHasGone) {
  helper_.duringWait = [&] {
    opener_.Open();
    opener_.Open();
    ready_ = false;  // the telephone was unplugged meanwhile
    OpenBook();
  };
  PostMessageA(helper_.hwnd(), kDuringWait, 0, 0);
  opener_.Open();
  EXPECT_EQ(requests_, 1);
}

TEST_F(ShowContactsTest, ClosingDuringTheWaitEndsItWithoutTheRequestDone) {
  helper_.duringWait = [&] {
    opener_.Open();
    waits_.AbandonAll();
  };
  PostMessageA(helper_.hwnd(), kDuringWait, 0, 0);
  const DWORD start = GetTickCount();
  opener_.Open();
  EXPECT_LT(GetTickCount() - start, 5000u);  // far less than the ten looks
  EXPECT_EQ(requests_, 0);
}

}  // namespace
}  // namespace zentalo::companion
