#include "companion/app/win/update_client.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/http_stub_server.h"

namespace zentalo::companion {
namespace {

TEST(UpdateClient, ReadsFirstLineOfTheBody) {
  testing::HttpStubServer server;
  ASSERT_TRUE(server.ok());
  server.SetBody("result=You have the latest release.\r\nignored\r\n");
  const std::string url = server.address() + "/harnwell/zentaloplugin-$update$.asp?re=2.01&d=20261216101500";
  EXPECT_EQ(FetchFirstLine(url, 5000), std::optional<std::string>("result=You have the latest release."));
  ASSERT_EQ(server.requestLines().size(), 1u);
  EXPECT_EQ(server.requestLines()[0],
            "GET /harnwell/zentaloplugin-$update$.asp?re=2.01&d=20261216101500 HTTP/1.1");

  server.SetBody("");
  EXPECT_EQ(FetchFirstLine(server.address() + "/x", 5000), std::optional<std::string>(""));
}

TEST(UpdateClient, NothingListeningIsNoResponse) {
  const int port = testing::UnusedLoopbackPort();
  ASSERT_NE(port, 0);
  EXPECT_EQ(FetchFirstLine("http://127.0.0.1:" + std::to_string(port) + "/x", 3000), std::nullopt);
}

}  // namespace
}  // namespace zentalo::companion
