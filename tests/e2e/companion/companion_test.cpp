#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "common/win/command_channel.h"
#include "platform/scoped_handle.h"
#include "tests/support/child_process.h"
#include "tests/support/companion_installation.h"
#include "tests/support/companion_log_reader.h"
#include "tests/support/message_box_probe.h"
#include "tests/support/test_files.h"
#include "tests/support/wait.h"

namespace zentalo::testing {
namespace {

constexpr UINT kDeviceAdded = 0x1400;
constexpr UINT kDeviceRemoved = 0x1401;
constexpr int kStateLineControl = 1007;
constexpr char kLogFile[] = "ZentaloPlugin$Logfile.log";

// One companion started from a folder of its own, on the real device
// backend, read event by event.
class Companion {
 public:
  explicit Companion(bool withAddressBook = false)
      : installation_(withAddressBook ? CompanionInstallation::AddressBook::kStandIn
                                      : CompanionInstallation::AddressBook::kNone) {}
  // Ended at once: a test may leave a message box open.
  ~Companion() { installation_.process().Terminate(); }

  bool Start() { return installation_.StartWithArguments(""); }
  bool WaitForStart() {
    return WaitUntil([&] { return !Events().empty() && Events().front() == "ProgramStart"; }) &&
           WaitUntil([] { return FindCallStatusWindow() != nullptr; });
  }
  std::string File(const std::string& name) const { return installation_.File(name); }
  std::vector<std::string> Lines() const { return ReadLines(File(kLogFile)); }
  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    for (const std::string& line : Lines()) events.push_back(EventOf(line));
    return events;
  }
  bool HasEvent(const std::string& event) const {
    const std::vector<std::string> events = Events();
    return std::find(events.begin(), events.end(), event) != events.end();
  }
  bool WaitForEvent(const std::string& event) const {
    return WaitUntil([&] { return HasEvent(event); });
  }
  // The last line whose event is `event`.
  std::string LineOf(const std::string& event) const {
    std::string found;
    for (const std::string& line : Lines()) {
      if (EventOf(line) == event) found = line;
    }
    return found;
  }
  // Commands are synchronous: the log holds their lines once this returns.
  static void Send(const std::string& text) { SendCommand(FindCallStatusWindow(), text); }
  static void SendBlock(const void* data, DWORD size) {
    COPYDATASTRUCT block{};
    block.cbData = size;
    block.lpData = const_cast<void*>(data);
    SendMessageA(FindCallStatusWindow(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&block));
  }
  // Closes the companion as the system would and waits for it to end.
  bool Close() { return installation_.Close(); }
  ChildProcess& process() { return installation_.process(); }

 private:
  CompanionInstallation installation_;
};

// The softphone's registry value, set for one test and removed afterwards.
class SoftphoneRegistryValue {
 public:
  ~SoftphoneRegistryValue() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
      const platform::ScopedRegKey owner(key);
      RegDeleteValueA(key, "usd");
    }
  }
  bool Set(const std::string& text) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
      return false;
    }
    const platform::ScopedRegKey owner(key);
    return RegSetValueExA(key, "usd", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
  }

 private:
  static constexpr char kKey[] = "Software\\talk4free\\USB Softphone";
};

// Sends a command that shows a message box (the send waits for it) from a
// thread of its own, and answers the box. Returns the box's text.
std::string SendAndAnswerBox(const std::string& text, const std::string& caption) {
  std::atomic<bool> handled{false};
  std::thread sender([&] {
    Companion::Send(text);
    handled = true;
  });
  std::string message = "<no message box>";
  // The box's text is read once its text control is there.
  WaitUntil([&] {
    HWND box = FindMessageBox(caption);
    message = box != nullptr ? MessageBoxText(box) : "<no message box>";
    return box != nullptr && !message.empty();
  });
  // Answer it (and any other) so that the companion's handling ends.
  WaitUntil([&] {
    if (HWND box = FindMessageBox(caption)) AnswerMessageBox(box);
    return handled.load();
  });
  sender.join();
  return message;
}

TEST(Companion, RunsOncePerLogon) {
  Companion first;
  Companion second;
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(second.Start());

  HWND box = nullptr;
  std::string message;
  ASSERT_TRUE(WaitUntil([&] {
    box = FindMessageBox("Warning");
    message = box != nullptr ? MessageBoxText(box) : std::string();
    return !message.empty();
  }));
  EXPECT_EQ(message, "An instance of the application is already running.");
  AnswerMessageBox(box);

  ASSERT_TRUE(WaitUntil([&] { return !first.process().IsRunning() || !second.process().IsRunning(); }));
  Companion& running = first.process().IsRunning() ? first : second;
  Companion& warned = first.process().IsRunning() ? second : first;
  DWORD exitCode = 1;
  ASSERT_TRUE(warned.process().WaitForExit(0, &exitCode));
  EXPECT_EQ(exitCode, 0u);
  // It ended before writing anything; the first one carries on.
  EXPECT_FALSE(FileExists(warned.File(kLogFile)));
  ASSERT_TRUE(running.WaitForStart());
  EXPECT_TRUE(running.process().IsRunning());

  ASSERT_TRUE(running.Close());
  EXPECT_EQ(running.Events(), (std::vector<std::string>{"ProgramStart", "ProgramClose"}));
}

TEST(Companion, LogLinesAndStateLineControl) {
  Companion companion;
  ASSERT_TRUE(companion.Start());
  ASSERT_TRUE(companion.WaitForStart());
  Companion::Send("LOGDATA " + std::string(600, 'x'));  // over-long text

  const std::regex format(
      "[0-9]{2}/[0-9]{2}/[0-9]{4}; [0-9]{2}:[0-9]{2}:[0-9]{2}:[0-9]{3}; \tst=[^\t]*; ct=0; cs=0; "
      "of=0; dn=; sd=; cn=; ci=; pi=0000; sn=; wv=[0-9]+\\.[0-9]+; pr=ZentaloPlugin; re=2\\.01; mv=");
  const std::vector<std::string> lines = companion.Lines();
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, format)) << line;
  EXPECT_EQ(EventOf(lines[0]), "ProgramStart");
  // The text was cut to fit the state line's first piece.
  EXPECT_EQ(EventOf(lines[1]), std::string(232, 'x'));

  char shown[1024] = {};
  GetDlgItemTextA(FindCallStatusWindow(), kStateLineControl, shown, sizeof shown);
  EXPECT_EQ(std::string(shown), lines[1].substr(lines[1].find("\tst=") + 1));
  ASSERT_TRUE(companion.Close());
}

TEST(Companion, CommandChannelFollowsTheDeviceMessages) {
  SoftphoneRegistryValue registry;
  ASSERT_TRUE(registry.Set(std::string(300, 'v') + "\n"));  // longer than its 260-byte buffer
  Companion companion(/*withAddressBook=*/true);
  ASSERT_TRUE(companion.Start());
  ASSERT_TRUE(companion.WaitForStart());

  // Not ready: only LOGDATA and FILEPATH count; bad blocks are dropped.
  for (const char* text : {"DIAL 1 2 3", "EMAIL mailto:a@b.example", "OPENURL http://x.example",
                           "OPENCONTACTS", "STOPDIALING", "LOGDATA early",
                           "FILEPATH C:\\Program Files\\magicJack\\mj.exe"}) {
    Companion::Send(text);
  }
  Companion::SendBlock("LOGDATA empty", 0);
  Companion::SendBlock(nullptr, 9);
  Companion::SendBlock("LOGDATA nonul!", 13);
  EXPECT_EQ(companion.Events(),
            (std::vector<std::string>{"ProgramStart", "early",
                                      "DialerAttached: C:\\Program Files\\magicJack\\mj.exe", "nonul"}));

  // Plugged in: the start-up sequence opens the gate and starts the address book hidden.
  PostMessageA(FindCallStatusWindow(), kDeviceAdded, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return FileExists(companion.File("standin-commandline.txt")); }));
  EXPECT_EQ(ReadFileBytes(companion.File("standin-commandline.txt")), "/release2.01 /userid ");
  ASSERT_TRUE(companion.WaitForEvent("DeviceAdded"));
  EXPECT_TRUE(companion.HasEvent("DataFilePath:" + companion.File("")));
  EXPECT_EQ(FieldOf(companion.LineOf("DeviceAdded"), "mv"), "");  // over-long value ignored

  Companion::Send("DIAL 1 2 3");
  EXPECT_EQ(FieldOf(companion.LineOf("DialNumber"), "dn"), "123");
  for (const char* ignored : {"dial 5", "DIALX 5", "STOPDIALING", "OPENCONTACTS"}) Companion::Send(ignored);
  Companion::Send("LOGDATA LOGDATA inner");
  EXPECT_EQ(companion.Events().back(), "inner");

  // Anything but a web or mail address is refused without opening it.
  const std::string program = companion.File("Zentalo.exe");
  EXPECT_EQ(SendAndAnswerBox("OPENURL " + program, "ZentaloPlugin"), "Unable to open URL in default browser");
  EXPECT_EQ(companion.Events().back(), "OpenURLFail");
  EXPECT_EQ(SendAndAnswerBox("EMAIL " + program, "ZentaloPlugin"),
            "Unable to open create new e-mail in default e-mail client");
  EXPECT_EQ(companion.Events().back(), "CreateEmailFail");
  EXPECT_EQ(ReadLines(companion.File("standin-received.txt")), std::vector<std::string>{});

  // Unplugged: the address book is told to close, the state is reset and the gate shuts.
  PostMessageA(FindCallStatusWindow(), kDeviceRemoved, 0, 0);
  ASSERT_TRUE(companion.WaitForEvent("DeviceRemoved"));
  EXPECT_EQ(ReadLines(companion.File("standin-received.txt")), std::vector<std::string>{"CLOSE"});
  EXPECT_EQ(FieldOf(companion.LineOf("DeviceRemoved"), "dn"), "");
  const std::size_t before = companion.Lines().size();
  Companion::Send("DIAL 9");
  EXPECT_EQ(companion.Lines().size(), before);

  // Plugged in again with a readable version text.
  ASSERT_TRUE(registry.Set("5.1.2 \t "));
  PostMessageA(FindCallStatusWindow(), kDeviceAdded, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return companion.Lines().size() >= before + 2; }));
  EXPECT_EQ(FieldOf(companion.LineOf("DeviceAdded"), "mv"), "5.1.2");

  ASSERT_TRUE(companion.Close());
  EXPECT_EQ(companion.Events().back(), "ProgramClose");
}

}  // namespace
}  // namespace zentalo::testing
