// The update request on its worker thread against a loopback server: the
// answer, and every way of getting none.
#include "companion/app/win/update_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "tests/support/http_stub_server.h"

namespace zentalo::companion {
namespace {

using testing::HttpStubServer;

// Generous: a worker ends long before this unless it is stuck.
constexpr DWORD kWorkerEndsWithin = 15000;

std::optional<std::string> Fetch(const std::string& url, unsigned long stepTimeoutMs) {
  UpdateRequest request(url, stepTimeoutMs);
  if (request.done() == nullptr || WaitForSingleObject(request.done(), kWorkerEndsWithin) != WAIT_OBJECT_0) {
    return std::string("<worker did not end>");
  }
  return request.FirstLine();
}

TEST(UpdateRequest, ReadsFirstLineOfTheBody) {
  HttpStubServer server;
  ASSERT_TRUE(server.ok());
  server.SetBody("result=You have the latest release.\r\nignored\r\n");
  const std::string url = server.address() + "/harnwell/zentaloplugin-$update$.asp?re=2.01&d=20261216101500";
  EXPECT_EQ(Fetch(url, 5000), std::optional<std::string>("result=You have the latest release."));
  ASSERT_EQ(server.requestLines().size(), 1u);
  EXPECT_EQ(server.requestLines()[0],
            "GET /harnwell/zentaloplugin-$update$.asp?re=2.01&d=20261216101500 HTTP/1.1");

  server.SetBody("");
  EXPECT_EQ(Fetch(server.address() + "/x", 5000), std::optional<std::string>(""));
  EXPECT_EQ(Fetch(server.address(), 5000), std::optional<std::string>(""));
  EXPECT_EQ(server.requestLines().back(), "GET / HTTP/1.1");
}

TEST(UpdateRequest, NoResponseFromNothingListeningOrAnAddressThatIsNotHttp) {
  const int port = testing::UnusedLoopbackPort();
  ASSERT_NE(port, 0);
  EXPECT_EQ(Fetch("http://127.0.0.1:" + std::to_string(port) + "/x", 3000), std::nullopt);
  EXPECT_EQ(Fetch("not an address", 3000), std::nullopt);
  EXPECT_EQ(Fetch("ftp://127.0.0.1:" + std::to_string(port) + "/x", 3000), std::nullopt);
}

TEST(UpdateRequest, AStalledServerEndsTheWorkerAfterTheStepTimeout) {
  // Accepting and saying nothing, or sending the headers and then nothing:
  // the step time-out alone ends the request, without any cancel.
  for (HttpStubServer::Reply reply : {HttpStubServer::Reply::kSilent, HttpStubServer::Reply::kHeadersOnly}) {
    HttpStubServer server;
    ASSERT_TRUE(server.ok());
    server.SetReply(reply);
    const std::optional<std::string> line = Fetch(server.address() + "/x", 1000);
    if (reply == HttpStubServer::Reply::kSilent) {
      EXPECT_EQ(line, std::nullopt);
    } else {
      EXPECT_EQ(line, std::optional<std::string>(""));  // a body that never came is empty
    }
    EXPECT_EQ(server.requestLines().size(), 1u);
  }
}

TEST(UpdateRequest, CancelDropsTheAnswerAndTheWorkerStillEnds) {
  HttpStubServer server;
  ASSERT_TRUE(server.ok());
  server.SetReply(HttpStubServer::Reply::kSilent);
  {
    UpdateRequest request(server.address() + "/x", 3000);
    ASSERT_NE(request.done(), nullptr);
    request.Cancel();
    EXPECT_EQ(WaitForSingleObject(request.done(), kWorkerEndsWithin), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(request.Finished());
    EXPECT_EQ(request.FirstLine(), std::nullopt);
  }
  // An answer that has come is dropped too; a request forgotten while its
  // worker runs leaves that worker to end on its own.
  server.SetReply(HttpStubServer::Reply::kAnswer);
  server.SetBody("result=late\r\n");
  UpdateRequest answered(server.address() + "/x", 3000);
  ASSERT_EQ(WaitForSingleObject(answered.done(), kWorkerEndsWithin), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(answered.FirstLine(), std::optional<std::string>("result=late"));
  answered.Cancel();
  EXPECT_EQ(answered.FirstLine(), std::nullopt);
  server.SetReply(HttpStubServer::Reply::kSilent);
  auto forgotten = std::make_unique<UpdateRequest>(server.address() + "/x", 3000);
  forgotten.reset();
}

}  // namespace
}  // namespace zentalo::companion
