#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "addressbook/sync/win/winhttp_transport.h"
#include "tests/support/http_stub_server.h"
#include "tests/support/wait.h"

namespace {

using namespace zentalo::addressbook::sync;
using zentalo::testing::HttpStubServer;
using zentalo::testing::WaitUntil;

TEST(WinHttpTransport, SendsTheMethodAndReadsStatusHeadersAndBody) {
  HttpStubServer server;
  ASSERT_TRUE(server.ok());
  server.SetBody("<multistatus/>");
  WinHttpTransport transport("", "", nullptr);
  ASSERT_TRUE(transport.ok());
  HttpResponse response;
  ASSERT_EQ(transport.Send({"PROPFIND", server.address() + "/ann/book/", {{"Depth", "0"}}, "<x/>"}, response),
            TransportOutcome::kOk);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "<multistatus/>");
  ASSERT_NE(FindHeader(response.headers, "content-type"), nullptr);
  EXPECT_EQ(*FindHeader(response.headers, "content-type"), "text/plain");
  ASSERT_EQ(server.requestLines().size(), 1u);
  EXPECT_EQ(server.requestLines()[0], "PROPFIND /ann/book/ HTTP/1.1");
}

TEST(WinHttpTransport, RefusesWhatItMustNotSendOrHold) {
  HttpStubServer server;
  ASSERT_TRUE(server.ok());
  server.SetBody(std::string(5000, 'x'));
  WinHttpTransport small("", "", nullptr, 4096);
  HttpResponse response;
  // Announced too large, and too large only as it arrives.
  EXPECT_EQ(small.Send({"GET", server.address() + "/", {}, ""}, response), TransportOutcome::kTooLarge);
  EXPECT_TRUE(response.body.empty());
  server.SetReply(HttpStubServer::Reply::kUnannounced);
  EXPECT_EQ(small.Send({"GET", server.address() + "/", {}, ""}, response), TransportOutcome::kTooLarge);
  EXPECT_TRUE(response.body.empty());
  server.SetBody(std::string(4096, 'x'));
  ASSERT_EQ(small.Send({"GET", server.address() + "/", {}, ""}, response), TransportOutcome::kOk);
  EXPECT_EQ(response.body.size(), 4096u);

  WinHttpTransport transport("ann", "pw", nullptr);
  EXPECT_EQ(transport.Send({"GET", "http://dav.example.com/", {}, ""}, response), TransportOutcome::kInsecure);
  EXPECT_EQ(transport.Send({"GET", "http://127.0.0.1:" + std::to_string(zentalo::testing::UnusedLoopbackPort()) + "/",
                            {}, ""},
                           response),
            TransportOutcome::kUnreachable);
  EXPECT_EQ(transport.Send({"GET", "not an address", {}, ""}, response), TransportOutcome::kUnreachable);
}

// The account's authorization goes only with a request marked for it
// (the DAV code decides which: password_scope.h), and never without a user.
TEST(WinHttpTransport, SendsTheAuthorizationOnlyWhenAsked) {
  HttpStubServer server;
  ASSERT_TRUE(server.ok());
  WinHttpTransport transport("ann", "pw", nullptr);
  WinHttpTransport anonymous("", "", nullptr);
  HttpResponse response;
  ASSERT_EQ(transport.Send({"PROPFIND", server.address() + "/bare/", {{"Depth", "0"}}, "<x/>"}, response),
            TransportOutcome::kOk);
  ASSERT_EQ(transport.Send({"PROPFIND", server.address() + "/asked/", {{"Depth", "0"}}, "<x/>", true}, response),
            TransportOutcome::kOk);
  ASSERT_EQ(anonymous.Send({"PROPFIND", server.address() + "/nobody/", {}, "<x/>", true}, response),
            TransportOutcome::kOk);
  const std::vector<std::string> heads = server.requestHeads();
  ASSERT_EQ(heads.size(), 3u);
  EXPECT_EQ(heads[0].find("Authorization"), std::string::npos) << heads[0];
  EXPECT_NE(heads[0].find("\r\nDepth: 0"), std::string::npos) << heads[0];
  EXPECT_NE(heads[1].find("\r\nAuthorization: Basic YW5uOnB3"), std::string::npos) << heads[1];
  EXPECT_EQ(heads[2].find("Authorization"), std::string::npos) << heads[2];
}

// The flag set while WinHTTP waits, before the answer and in the middle of
// its body: the request ends at once, long before any timeout.
TEST(WinHttpTransport, TheCancelFlagEndsARequestUnderWay) {
  for (HttpStubServer::Reply reply : {HttpStubServer::Reply::kSilent, HttpStubServer::Reply::kHeadersOnly}) {
    HttpStubServer server;
    ASSERT_TRUE(server.ok());
    server.SetReply(reply);
    CancelFlag cancel{false};
    WinHttpTransport transport("", "", &cancel);
    std::atomic<bool> done{false};
    TransportOutcome outcome = TransportOutcome::kOk;
    std::thread sender([&] {
      HttpResponse response;
      outcome = transport.Send({"REPORT", server.address() + "/", {}, "<x/>"}, response);
      done = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return !server.requestLines().empty(); }));
    EXPECT_FALSE(done);
    cancel = true;
    EXPECT_TRUE(WaitUntil([&] { return done.load(); }));
    sender.join();
    EXPECT_EQ(outcome, TransportOutcome::kCancelled);
  }

  CancelFlag already{true};
  WinHttpTransport stopped("", "", &already);
  HttpResponse response;
  EXPECT_EQ(stopped.Send({"GET", "http://127.0.0.1:1/", {}, ""}, response), TransportOutcome::kCancelled);
}

}  // namespace
