// The peer against an address book window of this process: what it sends,
// and the caller's name it hears while its own send is under way.
#include "companion/app/win/address_book_peer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/command_text.h"
#include "common/protocol/verbs.h"
#include "common/win/command_channel.h"
#include "platform/window.h"
#include "tests/support/test_files.h"

namespace zentalo::companion {
namespace {

// A window titled like the address book's that records every command and
// answers a lookup as the address book does: with its log line, which
// reaches the companion while the lookup is still under way.
class FakeAddressBook : public platform::MessageMapped<FakeAddressBook> {
 public:
  static const platform::MessageMapEntry<FakeAddressBook> kMessageMap[];
  std::vector<std::string> received;
  std::function<void(const std::string&)> answer;

 private:
  LRESULT OnCopyData(WPARAM, LPARAM lParam) {
    const std::string text = ReadCommandText(lParam);
    received.push_back(text);
    if (answer) answer(text);
    return TRUE;
  }
};
const platform::MessageMapEntry<FakeAddressBook> FakeAddressBook::kMessageMap[] = {
    {WM_COPYDATA, &FakeAddressBook::OnCopyData},
    {0, nullptr},
};

std::string LogData(const std::string& line) { return BuildCommandText(protocol::verb::kLogData, line); }

class AddressBookPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(FindAddressBookWindow(), nullptr);
    ASSERT_FALSE(peer_.Running());
    ASSERT_TRUE(book_.Create("ZentaloPeerTestBook", protocol::kAddressBookWindowTitle, WS_OVERLAPPEDWINDOW, 0, 0, 0, 200,
                             100));
  }
  void TearDown() override { book_.Destroy(); }

  testing::TempFolder folder_;
  AddressBookPeer peer_{folder_.path()};
  FakeAddressBook book_;
};

TEST_F(AddressBookPeerTest, HearsTheNameFoundWhileItsLookupIsUnderWay) {
  const struct {
    const char* name;
    std::vector<std::string> answers;
    const char* heard;
  } cases[] = {
      {"found", {LogData("CallerNameFound:  Ann Lee")}, "Ann Lee"},
      {"not found", {LogData("CallerNameNotFound")}, ""},
      {"other lines first", {LogData("Search"), LogData("CallerNameFound:  Bo")}, "Bo"},
      {"no answer", {}, ""},
  };
  for (const auto& c : cases) {
    book_.received.clear();
    book_.answer = [&](const std::string&) {
      for (const std::string& line : c.answers) peer_.ObserveCommand(line);
    };
    EXPECT_EQ(peer_.AskCallerName("5550100"), c.heard) << c.name;
    EXPECT_EQ(book_.received, std::vector<std::string>{BuildCommandText(protocol::verb::kLookupCallerName, "5550100")})
        << c.name;
  }
  // The same line at any other time is not taken for an answer.
  book_.answer = nullptr;
  peer_.ObserveCommand(LogData("CallerNameFound:  Late"));
  EXPECT_EQ(peer_.AskCallerName("5550100"), "");
}

TEST_F(AddressBookPeerTest, FindsShowsHidesAndClosesTheRunningAddressBook) {
  EXPECT_TRUE(peer_.Running());
  peer_.BringForward();
  EXPECT_TRUE(IsWindowVisible(book_.hwnd()));
  peer_.Hide();
  EXPECT_FALSE(IsWindowVisible(book_.hwnd()));
  EXPECT_EQ(GetWindowLongPtrA(book_.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  peer_.Close();
  EXPECT_EQ(book_.received, std::vector<std::string>{BuildCommandText(protocol::verb::kClose)});
}

}  // namespace
}  // namespace zentalo::companion
