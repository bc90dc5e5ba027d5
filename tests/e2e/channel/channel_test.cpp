/*
 * Drives the command channel between separate processes and checks the window lookup it relies on.
 * In the first test a sender process replays a case file to a receiver process, which appends each
 * text it reads to a record file as hex; the record is compared once the sender has exited. The
 * second runs the same sender with no receiving window, and the third looks up windows created in
 * the test process itself. The lookups search the whole desktop, so a window left by one test
 * would be found by the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "common/win/command_channel.h"
#include "tests/e2e/channel/hex.h"
#include "tests/support/child_process.h"
#include "tests/support/message_box_probe.h"
#include "tests/support/test_files.h"
#include "tests/support/wait.h"

namespace zentalo::testing {
namespace {

struct BlockCase {
  std::string bytes;     // what the sender's buffer holds
  unsigned long size;    // the cbData it claims
  bool nullData;
  std::string expected;  // what the receiver must read
};

// Writes the claimed size, not the length of the bytes, so a case can misstate it; a null block
// with size 0 becomes "0 -".
std::string CaseLine(const BlockCase& c) {
  return std::to_string(c.size) + " " + (c.nullData ? "-" : ToHex(c.bytes)) + "\n";
}

TEST(CommandChannel, ReceiverReadsEveryBlockWithinItsBounds) {
  TempFolder temp;
  const std::string record = temp.path() + "received.txt";
  ChildProcess receiver;
  ASSERT_TRUE(receiver.Start(BinaryFolder() + "channel_receiver.exe", "\"" + record + "\""));
  // The sender drops a command when it finds no window, so starting it earlier would lose lines
  // from the record.
  ASSERT_TRUE(WaitUntil([] { return FindCallStatusWindow() != nullptr; }));

  const std::string longText(2000, 'z');
  // The explicit lengths keep embedded NULs: "DIAL 5", NUL, "EVIL", NUL is 12 bytes, where a plain
  // literal would stop after 6.
  const std::vector<BlockCase> cases = {
      {std::string("DIAL 5550100\0", 13), 13, false, "DIAL 5550100"},
      {std::string("CLOSE\0", 6), 0, false, ""},                 // cbData 0
      {std::string(), 0, true, ""},                              // no block at all
      {"DIAL", 4, false, "DIAL"},                                // no NUL
      {std::string("LOGDATA abcdef\0", 15), 9, false, "LOGDATA a"},  // cbData shorter than text
      {std::string("DIAL 5\0EVIL\0", 12), 12, false, "DIAL 5"},  // embedded NUL
      {longText + '\0', 2001, false, std::string(511, 'z')},     // over-long
      // A peer's text is in the code page; the programs read it in UTF-8.
      {std::string("LOGDATA caf\xE9 \x80\xFF\0", 16), 16, false, "LOGDATA caf\xC3\xA9 \xE2\x82\xAC\xC3\xBF"},
  };
  std::string caseFile;
  for (const BlockCase& c : cases) caseFile += CaseLine(c);
  ASSERT_TRUE(WriteFileBytes(temp.path() + "cases.txt", caseFile));

  ChildProcess sender;
  ASSERT_TRUE(sender.Start(BinaryFolder() + "channel_sender.exe", "\"" + temp.path() + "cases.txt\""));
  DWORD exitCode = 1;
  ASSERT_TRUE(sender.WaitForExit(30000, &exitCode));
  EXPECT_EQ(exitCode, 0u);

  // Sends are synchronous: once the sender has ended, all were handled.
  const std::vector<std::string> lines = ReadLines(record);
  // The sender adds two fixed commands after the case file, so eight cases give ten lines; an
  // empty text still writes its line.
  ASSERT_EQ(lines.size(), cases.size() + 2);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(FromHex(lines[i]), cases[i].expected) << "case " << i;
  }
  EXPECT_EQ(FromHex(lines[cases.size()]), "LOGDATA sent by SendCommand");
  EXPECT_EQ(FromHex(lines.back()), "LOGDATA \xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9 \xE6\x9D\xB1\xE4\xBA\xAC");
  EXPECT_TRUE(receiver.IsRunning());

  PostMessageA(FindCallStatusWindow(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(receiver.WaitForExit(10000));
}

TEST(CommandChannel, SendingWithoutReceiverIsDroppedSilently) {
  // The receiver closed by an earlier test must be gone, or it would take the command.
  ASSERT_TRUE(WaitUntil([] { return FindCallStatusWindow() == nullptr; }));
  TempFolder temp;
  // Six bytes: "CLOSE" and its NUL.
  ASSERT_TRUE(WriteFileBytes(temp.path() + "cases.txt", "6 434c4f534500\n"));
  ChildProcess sender;
  ASSERT_TRUE(sender.Start(BinaryFolder() + "channel_sender.exe", "\"" + temp.path() + "cases.txt\""));
  DWORD exitCode = 1;
  ASSERT_TRUE(sender.WaitForExit(30000, &exitCode));
  EXPECT_EQ(exitCode, 0u);
}

TEST(CommandChannel, TheAddressBookIsNeverOneOfItsOwnMessageBoxes) {
  // A stand-in main window, then a message box with the same title above it.
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "ChannelTestMainFrame";
  RegisterClassA(&wc);
  HWND frame = CreateWindowExA(0, wc.lpszClassName, protocol::kAddressBookWindowTitle, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                               nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(frame, nullptr);
  // MessageBoxA blocks until it is answered, so it needs its own thread.
  std::thread box([] { MessageBoxA(nullptr, "Data File is corrupted", protocol::kAddressBookWindowTitle, MB_OK); });
  HWND shown = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (shown = FindMessageBox(protocol::kAddressBookWindowTitle)) != nullptr; }));
  ASSERT_EQ(FindWindowA(nullptr, protocol::kAddressBookWindowTitle), shown);  // what a title-only search finds

  EXPECT_EQ(FindAddressBookWindow(), frame);
  DestroyWindow(frame);
  // Only the box bears the title now, and it must still not be returned.
  EXPECT_EQ(FindAddressBookWindow(), nullptr);

  // The box has to be answered before the join, which would otherwise wait forever.
  AnswerMessageBox(shown);
  box.join();
}

}  // namespace
}  // namespace zentalo::testing
