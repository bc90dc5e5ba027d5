/*
 * Checks the command texts CommandTextPeer sends for each request and that nothing goes out when a
 * request cannot be sent whole. The peer runs against a channel that records the texts and can be
 * switched to absent.
 */
#include "addressbook/shell/command_text_peer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zentalo::addressbook {
namespace {

class RecordingChannel : public CommandChannel {
 public:
  bool present = true;
  std::vector<std::string> sent;
  bool Present() override { return present; }
  void Send(const std::string& text) override { sent.push_back(text); }
};

using Request = void (CompanionPeer::*)(const std::string&);

TEST(CommandTextPeer, EachRequestSendsItsCommandTextWholeOrNothing) {
  // The literal is split so that \0 does not take the 5 as an octal digit; the length 4 keeps the
  // zero byte and the 5 after it.
  const std::string nul("55\0" "5", 4);
  // "DIAL " takes 5 of the 511 characters, "EMAIL mailto:" 13, "OPENURL " 8.
  const struct {
    Request request;
    std::string argument;
    std::vector<std::string> sent;
  } cases[] = {
      {&CompanionPeer::Log, "LoadComboBox", {"LOGDATA LoadComboBox"}},
      {&CompanionPeer::Log, "", {"LOGDATA "}},
      {&CompanionPeer::Log, std::string(600, 'x'), {"LOGDATA " + std::string(503, 'x')}},
      {&CompanionPeer::Dial, "(555) 010-0100", {"DIAL (555) 010-0100"}},
      {&CompanionPeer::Dial, std::string(506, '7'), {"DIAL " + std::string(506, '7')}},
      {&CompanionPeer::Dial, std::string(507, '7'), {}},
      {&CompanionPeer::Dial, nul, {}},
      {&CompanionPeer::Email, "ann@example.com", {"EMAIL mailto:ann@example.com"}},
      {&CompanionPeer::Email, "MAILTO:ann@example.com", {"EMAIL MAILTO:ann@example.com"}},
      {&CompanionPeer::Email, "", {}},
      {&CompanionPeer::Email, std::string(499, 'a'), {}},
      {&CompanionPeer::OpenWebPage, "Example.COM/ann", {"OPENURL http://Example.COM/ann"}},
      {&CompanionPeer::OpenWebPage, "HTTPS://example.com", {"OPENURL HTTPS://example.com"}},
      {&CompanionPeer::OpenWebPage, "", {}},
      {&CompanionPeer::OpenWebPage, std::string(497, 'w'), {}},
  };
  for (const auto& c : cases) {
    RecordingChannel channel;
    CommandTextPeer peer(channel);
    (peer.*c.request)(c.argument);
    EXPECT_EQ(channel.sent, c.sent) << c.argument.substr(0, 40);
  }
}

TEST(CommandTextPeer, PresentWhileTheChannelIs) {
  RecordingChannel channel;
  CommandTextPeer peer(channel);
  EXPECT_TRUE(peer.Present());
  // The peer has to ask the channel anew each time, and asking must send nothing.
  channel.present = false;
  EXPECT_FALSE(peer.Present());
  EXPECT_TRUE(channel.sent.empty());
}

}  // namespace
}  // namespace zentalo::addressbook
