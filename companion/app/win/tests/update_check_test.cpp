// The tray's Update Check in this process, its message boxes recorded: the
// answers, the deadline that ends a stalled request, and what happens when
// the loop it keeps running brings a second check or the companion's close.
#include "companion/app/win/update_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/message_loop_wait.h"
#include "platform/window.h"
#include "tests/support/http_stub_server.h"
#include "tests/support/test_files.h"

namespace zentalo::companion {
namespace {

using testing::HttpStubServer;

std::vector<std::string> g_boxes;
int RecordBox(HWND, const std::string& text, const std::string& caption, UINT) {
  g_boxes.push_back(caption + "|" + text);
  return IDOK;
}

constexpr UINT kDuringWait = WM_APP + 5;

// Runs whatever the test wants done from inside the check's wait.
class Helper : public platform::MessageMapped<Helper> {
 public:
  static const platform::MessageMapEntry<Helper> kMessageMap[];
  std::function<void()> duringWait;
  int handled = 0;

 private:
  LRESULT OnDuringWait(WPARAM, LPARAM) {
    ++handled;
    if (duringWait) duringWait();
    return 0;
  }
};

const platform::MessageMapEntry<Helper> Helper::kMessageMap[] = {
    {kDuringWait, &Helper::OnDuringWait},
    {0, nullptr},
};

class UpdateCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server_.ok());
    ASSERT_TRUE(testing::WriteFileBytes(folder_.path() + "Zentalo.ini",
                                        "[Companion]\r\nUpdateServer=" + server_.address() + "\r\n"));
    ASSERT_TRUE(helper_.Create("ZentaloUpdateHelper", "helper", WS_POPUP, 0, 0, 0, 10, 10));
    g_boxes.clear();
    previous_ = platform::SetMessageBoxHandler(&RecordBox);
  }
  void TearDown() override {
    platform::SetMessageBoxHandler(previous_);
    helper_.Destroy();
  }
  UpdateCheck MakeCheck(UpdateLimits limits = UpdateLimits()) {
    return UpdateCheck(folder_.path(), waits_, logged_, limits);
  }

  HttpStubServer server_;
  testing::TempFolder folder_;
  Helper helper_;
  platform::MessageLoopWaits waits_;
  struct Log : UpdateCheckActions {
    std::vector<std::string> lines;
    void LogEvent(const std::string& event) override { lines.push_back(event); }
  } logged_;
  std::vector<std::string>& log_ = logged_.lines;
  platform::MessageBoxHandler previous_ = nullptr;
};

const char kWarningBox[] =
    "Warning|Unable to contact update server. Please check your Internet connection and your "
    "firewall/proxy settings and try again.";

TEST_F(UpdateCheckTest, AnswerOrWarningAndTheDeadlineEndsAStalledRequest) {
  struct Case {
    HttpStubServer::Reply reply;
    const char* body;
    std::string box;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {HttpStubServer::Reply::kAnswer, "result=Up to date.\r\n", "Update Information|Up to date.", {"UpdateRequest"}},
      {HttpStubServer::Reply::kAnswer, "RESULT=Up to date.\r\n", kWarningBox, {"UpdateRequest", "ServerConnProblem"}},
      {HttpStubServer::Reply::kSilent, "", kWarningBox, {"UpdateRequest", "ServerConnProblem"}},
      {HttpStubServer::Reply::kHeadersOnly, "", kWarningBox, {"UpdateRequest", "ServerConnProblem"}},
  };
  for (const Case& c : cases) {
    server_.SetReply(c.reply);
    server_.SetBody(c.body);
    g_boxes.clear();
    log_.clear();
    // Step time-outs longer than the deadline: only the deadline can end a
    // stalled request in time.
    UpdateCheck check = MakeCheck({/*stepTimeoutMs=*/20000, /*deadlineMs=*/1500});
    const DWORD start = GetTickCount();
    check.Run(helper_.hwnd());
    const DWORD took = GetTickCount() - start;
    EXPECT_EQ(g_boxes, std::vector<std::string>{c.box}) << c.body;
    EXPECT_EQ(log_, c.log) << c.body;
    EXPECT_LT(took, 10000u) << "the deadline did not end the request";
  }
}

TEST_F(UpdateCheckTest, TheLoopRunsDuringTheRequestButStartsNoSecondCheck) {
  server_.SetReply(HttpStubServer::Reply::kSilent);
  // The deadline ends the first request while its worker may still be
  // blocked (up to the step time-out where closing its handles does not
  // wake it); the second check must wait for that worker, then ask.
  UpdateCheck check = MakeCheck({/*stepTimeoutMs=*/3000, /*deadlineMs=*/2000});
  helper_.duringWait = [&] { check.Run(helper_.hwnd()); };
  PostMessageA(helper_.hwnd(), kDuringWait, 0, 0);
  check.Run(helper_.hwnd());
  EXPECT_EQ(helper_.handled, 1);
  EXPECT_EQ(server_.requestLines().size(), 1u);
  EXPECT_EQ(log_, (std::vector<std::string>{"UpdateRequest", "ServerConnProblem"}));
  EXPECT_EQ(g_boxes, std::vector<std::string>{kWarningBox});

  helper_.duringWait = nullptr;
  server_.SetReply(HttpStubServer::Reply::kAnswer);
  server_.SetBody("result=Fine.\r\n");
  check.Run(helper_.hwnd());
  EXPECT_EQ(server_.requestLines().size(), 2u);
  EXPECT_EQ(g_boxes.back(), "Update Information|Fine.");
}

TEST_F(UpdateCheckTest, ClosingDuringTheRequestEndsItWithoutABoxOrLogLine) {
  server_.SetReply(HttpStubServer::Reply::kSilent);
  UpdateCheck check = MakeCheck({/*stepTimeoutMs=*/20000, /*deadlineMs=*/20000});
  helper_.duringWait = [&] { waits_.AbandonAll(); };
  PostMessageA(helper_.hwnd(), kDuringWait, 0, 0);
  const DWORD start = GetTickCount();
  check.Run(helper_.hwnd());
  EXPECT_LT(GetTickCount() - start, 10000u);
  EXPECT_EQ(log_, std::vector<std::string>{"UpdateRequest"});
  EXPECT_TRUE(g_boxes.empty());
}

}  // namespace
}  // namespace zentalo::companion
