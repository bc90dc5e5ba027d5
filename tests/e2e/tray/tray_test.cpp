// The companion's tray, menu and update check with the real programs: the
// simulated softphone and telephone make it ready, the real address book is
// started, shown and ended, and a loopback HTTP server answers the update
// check.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/win/command_channel.h"
#include "tests/support/child_process.h"
#include "tests/support/companion_installation.h"
#include "tests/support/companion_log_reader.h"
#include "tests/support/http_stub_server.h"
#include "tests/support/message_box_probe.h"
#include "tests/support/notification_area_keeper.h"
#include "tests/support/simulated_softphone.h"
#include "tests/support/test_files.h"
#include "tests/support/wait.h"
#include "tools/softphone-sim/sim_control.h"

namespace zentalo::testing {
namespace {

constexpr UINT kDeviceAdded = 0x1400;
constexpr UINT kTrayNotify = 0x401;
constexpr int kAbout = 100;
constexpr int kContacts = 32777;
constexpr int kUpdateCheck = 32776;
constexpr int kExit = 32774;
constexpr char kStartLine[] = "Zentalo:  2.01";

BOOL CALLBACK CollectAddressBook(HWND window, LPARAM list) {
  char title[16] = {};
  char cls[64] = {};
  GetWindowTextA(window, title, sizeof title);
  GetClassNameA(window, cls, sizeof cls);
  if (std::string(title) == "Zentalo" && std::string(cls) != "#32770") {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  }
  return TRUE;
}

// Top-level windows titled exactly "Zentalo" that are the address book's
// main window (a message box of it would carry the same title).
std::vector<HWND> AddressBookWindows() {
  std::vector<HWND> found;
  EnumWindows(&CollectAddressBook, reinterpret_cast<LPARAM>(&found));
  return found;
}

bool AddressBookVisible() {
  const std::vector<HWND> books = AddressBookWindows();
  return books.size() == 1 && IsWindowVisible(books.front());
}

// The companion with the real address book beside it; without one when
// asked, and the companion then waits in vain for its window.
class Installation : public CompanionInstallation {
 public:
  explicit Installation(bool withAddressBook = true)
      : CompanionInstallation(withAddressBook ? AddressBook::kReal : AddressBook::kNone) {}
  ~Installation() {
    Close();
    // Every address book, hidden ones too, ends once the companion is gone.
    WaitUntil([] { return AddressBookWindows().empty(); });
  }
  // Started and answering commands; nothing plugged in yet.
  bool StartAnswering() {
    return Start() && log().WaitForCount("ProgramStart") && WaitUntil([] { return FindCallStatusWindow() != nullptr; });
  }
};

HWND CallStatus() { return FindCallStatusWindow(); }

// Sends LOGDATA with `text` to the companion. The send is synchronous: when
// it returns, the companion has logged `text`, so where the line lands among
// the others shows whether a wait kept the companion answering. (How fast it
// answers is for the benchmarks.)
void LogData(const std::string& text) { SendCommand(CallStatus(), "LOGDATA " + text); }

// The right button brings up the tray's popup menu; it is then dismissed.
// (Menu handles are not readable across processes under Wine: which items
// are grey is checked in-process, with the real menu resource.)
bool TrayMenuOpensAndCloses() {
  PostMessageA(CallStatus(), kTrayNotify, 0, WM_RBUTTONUP);
  HWND popup = nullptr;
  if (!WaitUntil([&] {
        popup = FindWindowA("#32768", nullptr);
        return popup != nullptr && IsWindowVisible(popup);
      })) {
    return false;
  }
  SendMessageA(CallStatus(), WM_CANCELMODE, 0, 0);
  return WaitUntil([] {
    HWND open = FindWindowA("#32768", nullptr);
    return open == nullptr || !IsWindowVisible(open);
  });
}

TEST(Tray, FromNotReadyToReadyAndBackOut) {
  SimulatedSoftphone softphone;
  ASSERT_TRUE(softphone.Start());
  Installation install;
  ASSERT_TRUE(install.StartAnswering());
  const CompanionLogReader& log = install.log();
  ASSERT_TRUE(log.WaitForCount("Hok"));

  // Not ready: the double click does nothing.
  SendMessageA(CallStatus(), kTrayNotify, 0, WM_LBUTTONDBLCLK);
  EXPECT_EQ(log.Count("ContactsRequest"), 0u);
  EXPECT_TRUE(AddressBookWindows().empty());
  ASSERT_TRUE(TrayMenuOpensAndCloses());

  // Plugging the telephone starts the address book hidden, for the
  // scrambled user id.
  ASSERT_TRUE(install.Plug("ab12345678"));
  ASSERT_TRUE(log.WaitForCount("SerialNumberFound"));
  ASSERT_TRUE(WaitUntil([] { return AddressBookWindows().size() == 1; }));
  EXPECT_FALSE(IsWindowVisible(AddressBookWindows().front()));
  EXPECT_TRUE(FileExists(install.File("Contacts$ab39058146.dat")));
  ASSERT_TRUE(log.WaitForCount("ContactsLoaded:  " + install.File("Contacts$ab39058146.dat")));
  EXPECT_EQ(log.Count("DataFilePath:" + install.File("")), 1u);

  // Another arrival while the address book runs starts no second one.
  PostMessageA(CallStatus(), kDeviceAdded, 0, 0);
  ASSERT_TRUE(log.WaitForCount("DataFilePath:" + install.File(""), 2));

  // The double click shows the running address book.
  SendMessageA(CallStatus(), kTrayNotify, 0, WM_LBUTTONDBLCLK);
  EXPECT_EQ(log.Count("ContactsRequest"), 1u);
  EXPECT_TRUE(AddressBookVisible());

  // Its close box only hides it; "Contacts" shows it again.
  PostMessageA(AddressBookWindows().front(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([] { return !IsWindowVisible(AddressBookWindows().front()); }));
  PostMessageA(CallStatus(), WM_COMMAND, kContacts, 0);
  ASSERT_TRUE(log.WaitForCount("ContactsRequest", 2));
  EXPECT_TRUE(AddressBookVisible());
  EXPECT_EQ(log.Count(kStartLine), 1u);

  // With the address book gone, the softphone's contacts widget starts it
  // again and waits for its window.
  SendCommand(AddressBookWindows().front(), "CLOSE");
  ASSERT_TRUE(WaitUntil([] { return AddressBookWindows().empty(); }));
  ASSERT_TRUE(sim::SendSimCommand({"click", "8808"}));
  ASSERT_TRUE(log.WaitForCount("ContactsRequest", 3));
  EXPECT_TRUE(AddressBookVisible());
  EXPECT_EQ(log.Count(kStartLine), 2u);

  // About shows the release and logs when it is closed.
  PostMessageA(CallStatus(), WM_COMMAND, kAbout, 0);
  HWND about = nullptr;
  char release[64] = {};
  // The window exists a moment before its text is set.
  ASSERT_TRUE(WaitUntil([&] {
    about = FindWindowA("#32770", "About");
    return about != nullptr && GetDlgItemTextA(about, 1062, release, sizeof release) > 0;
  }));
  EXPECT_STREQ(release, "Release: 2.01");
  EXPECT_EQ(log.Count("AboutRequest"), 0u);
  PostMessageA(about, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(log.WaitForCount("AboutRequest"));

  // Exit while About is open again: the box goes with the companion,
  // "ExitRequest", then "ProgramClose" end the log; the address book follows.
  PostMessageA(CallStatus(), WM_COMMAND, kAbout, 0);
  ASSERT_TRUE(WaitUntil([&] { return FindWindowA("#32770", "About") != nullptr; }));
  PostMessageA(CallStatus(), WM_COMMAND, kExit, 0);
  DWORD exitCode = 1;
  ASSERT_TRUE(install.process().WaitForExit(15000, &exitCode));
  const std::vector<std::string> events = log.Events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2], "ExitRequest");
  EXPECT_EQ(events.back(), "ProgramClose");
  EXPECT_EQ(log.Count("AboutRequest"), 1u);
  EXPECT_TRUE(WaitUntil([] { return AddressBookWindows().empty(); }));
}

TEST(Tray, WaitingForTheAddressBookWindowLeavesTheCompanionAnswering) {
  SimulatedSoftphone softphone;
  ASSERT_TRUE(softphone.Start());
  // No Zentalo.exe: nothing ever opens the window the companion waits for.
  Installation install(/*withAddressBook=*/false);
  ASSERT_TRUE(install.StartAnswering());
  const CompanionLogReader& log = install.log();
  ASSERT_TRUE(log.WaitForCount("Hok"));
  ASSERT_TRUE(install.Plug("ab12345678"));
  ASSERT_TRUE(log.WaitForCount("DataFilePath:" + install.File("")));

  const DWORD requested = GetTickCount();
  PostMessageA(CallStatus(), WM_COMMAND, kContacts, 0);
  // Posted after Contacts, so handled inside its wait: About opens.
  PostMessageA(CallStatus(), WM_COMMAND, kAbout, 0);
  HWND about = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (about = FindWindowA("#32770", "About")) != nullptr; }));
  PostMessageA(about, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(log.WaitForCount("AboutRequest"));
  LogData("answered while the contacts wait");
  EXPECT_EQ(log.Count("ContactsRequest"), 0u);

  // Ten looks a second apart, then it gives up and still logs the request.
  ASSERT_TRUE(WaitUntil([&] { return log.Count("ContactsRequest") == 1; }, std::chrono::seconds(30)));
  EXPECT_GE(GetTickCount() - requested, 9000u);
  const std::vector<std::string> events = log.Events();
  EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()),
            (std::vector<std::string>{"AboutRequest", "answered while the contacts wait", "ContactsRequest"}));
}

// Asks the shell about the companion's icon, or takes it away.
bool NotifyShellAboutCompanionIcon(DWORD message) {
  NOTIFYICONDATAA data;
  std::memset(&data, 0, sizeof data);
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = CallStatus();
  data.uID = 1;
  return data.hWnd != nullptr && Shell_NotifyIconA(message, &data) != FALSE;
}
// NIM_MODIFY that changes nothing fails when the notification area has no
// such icon.
bool ShellHasCompanionIcon() { return NotifyShellAboutCompanionIcon(NIM_MODIFY); }

// The icon tests need the notification area up between the tests' companions.
::testing::Environment* const kNotificationAreaKeeper =
    ::testing::AddGlobalTestEnvironment(new NotificationAreaKeeper);

// Explorer's restart as the companion sees it: the notification area
// starts empty and "TaskbarCreated" goes to every top-level window.
TEST(Tray, IconComesBackWhenExplorerRestarts) {
  Installation install;
  ASSERT_TRUE(install.StartAnswering());
  ASSERT_TRUE(WaitUntil(ShellHasCompanionIcon));
  ASSERT_TRUE(NotifyShellAboutCompanionIcon(NIM_DELETE));
  ASSERT_FALSE(ShellHasCompanionIcon());

  PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  EXPECT_TRUE(WaitUntil(ShellHasCompanionIcon));
}

struct UpdateCase {
  const char* body;      // nullptr: nothing listens
  const char* caption;
  const char* text;
};

TEST(UpdateCheck, ShowsTheAnswerOrTheWarning) {
  HttpStubServer server;
  ASSERT_TRUE(server.ok());
  Installation install;
  ASSERT_TRUE(WriteFileBytes(install.File("Zentalo.ini"),
                             "[Companion]\r\nUpdateServer=" + server.address() + "\r\n"));
  ASSERT_TRUE(install.StartAnswering());
  const CompanionLogReader& log = install.log();

  const char warning[] =
      "Unable to contact update server. Please check your Internet connection and your "
      "firewall/proxy settings and try again.";
  const UpdateCase cases[] = {
      {"result=You have the latest release.\r\nmore\r\n", "Update Information", "You have the latest release."},
      {"Result=You have the latest release.\r\n", "Warning", warning},
      {"", "Warning", warning},
  };
  std::size_t requests = 0;
  std::size_t problems = 0;
  for (const UpdateCase& c : cases) {
    server.SetBody(c.body);
    PostMessageA(CallStatus(), WM_COMMAND, kUpdateCheck, 0);
    ASSERT_TRUE(log.WaitForCount("UpdateRequest", ++requests));
    HWND box = nullptr;
    std::string text;
    ASSERT_TRUE(WaitUntil([&] {
      box = FindMessageBox(c.caption);
      return box != nullptr && !(text = MessageBoxText(box)).empty();
    })) << c.body;
    EXPECT_EQ(text, c.text);
    AnswerMessageBox(box);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    if (std::string(c.caption) == "Warning") ++problems;
    ASSERT_TRUE(log.WaitForCount("ServerConnProblem", problems));
  }
  EXPECT_EQ(log.Count("ServerConnProblem"), 2u);

  const std::vector<std::string> requestLines = server.requestLines();
  ASSERT_EQ(requestLines.size(), 3u);
  const std::string prefix = "GET /harnwell/zentaloplugin-$update$.asp?re=2.01&d=";
  ASSERT_EQ(requestLines[0].substr(0, prefix.size()), prefix);
  const std::string stamp = requestLines[0].substr(prefix.size(), 14);
  EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_EQ(requestLines[0].substr(prefix.size() + 14), " HTTP/1.1");
}

TEST(UpdateCheck, AStalledServerGivesTheWarningAndTheCompanionAnswersMeanwhile) {
  // Accepting and then silent, or sending the headers and then stopping.
  for (HttpStubServer::Reply reply : {HttpStubServer::Reply::kSilent, HttpStubServer::Reply::kHeadersOnly}) {
    const std::string label = reply == HttpStubServer::Reply::kSilent ? "silent" : "headers only";
    HttpStubServer server;
    ASSERT_TRUE(server.ok());
    server.SetReply(reply);
    Installation install;
    ASSERT_TRUE(WriteFileBytes(install.File("Zentalo.ini"),
                               "[Companion]\r\nUpdateServer=" + server.address() + "\r\n"));
    ASSERT_TRUE(install.StartAnswering());
    ASSERT_TRUE(WaitUntilHiddenWindowAnswers(CallStatus()));
    const CompanionLogReader& log = install.log();

    PostMessageA(CallStatus(), WM_COMMAND, kUpdateCheck, 0);
    ASSERT_TRUE(log.WaitForCount("UpdateRequest"));
    // The request has reached the server and hangs there.
    ASSERT_TRUE(WaitUntil([&] { return server.requestLines().size() == 1; })) << label;
    LogData("answered while the update check waits");
    EXPECT_EQ(FindMessageBox("Warning"), nullptr) << label;
    // A second Update Check meanwhile starts no second request.
    PostMessageA(CallStatus(), WM_COMMAND, kUpdateCheck, 0);

    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox("Warning")) != nullptr; }, std::chrono::seconds(30)))
        << label;
    EXPECT_EQ(log.Count("ServerConnProblem"), 0u);  // logged once the box is closed
    AnswerMessageBox(box);
    ASSERT_TRUE(log.WaitForCount("ServerConnProblem")) << label;

    const std::vector<std::string> events = log.Events();
    const std::vector<std::string> expected = {"UpdateRequest", "answered while the update check waits",
                                               "ServerConnProblem"};
    EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()), expected) << label;
    EXPECT_EQ(log.Count("UpdateRequest"), 1u) << label;
    EXPECT_EQ(server.requestLines().size(), 1u) << label;
  }
}

TEST(UpdateCheck, ExitDuringTheRequestEndsTheCompanionAtOnce) {
  HttpStubServer server;
  ASSERT_TRUE(server.ok());
  server.SetReply(HttpStubServer::Reply::kSilent);
  Installation install;
  ASSERT_TRUE(WriteFileBytes(install.File("Zentalo.ini"),
                             "[Companion]\r\nUpdateServer=" + server.address() + "\r\n"));
  ASSERT_TRUE(install.StartAnswering());
  PostMessageA(CallStatus(), WM_COMMAND, kUpdateCheck, 0);
  ASSERT_TRUE(WaitUntil([&] { return server.requestLines().size() == 1; }));
  PostMessageA(CallStatus(), WM_COMMAND, kExit, 0);
  // Well before the request's deadline: the exit does not wait for it.
  ASSERT_TRUE(install.process().WaitForExit(5000));
  const std::vector<std::string> events = install.log().Events();
  EXPECT_EQ(std::vector<std::string>(events.end() - 3, events.end()),
            (std::vector<std::string>{"UpdateRequest", "ExitRequest", "ProgramClose"}));
  EXPECT_EQ(FindMessageBox("Warning"), nullptr);
}

TEST(UpdateCheck, UnreachableServerGivesTheWarning) {
  const int port = UnusedLoopbackPort();
  ASSERT_NE(port, 0);
  Installation install;
  ASSERT_TRUE(WriteFileBytes(install.File("Zentalo.ini"),
                             "[Companion]\r\nUpdateServer=http://127.0.0.1:" + std::to_string(port) + "\r\n"));
  ASSERT_TRUE(install.StartAnswering());
  PostMessageA(CallStatus(), WM_COMMAND, kUpdateCheck, 0);
  HWND box = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (box = FindMessageBox("Warning")) != nullptr; }));
  AnswerMessageBox(box);
  ASSERT_TRUE(install.log().WaitForCount("ServerConnProblem"));

  // Closed by the system, not by Exit: only "ProgramClose".
  PostMessageA(CallStatus(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(install.process().WaitForExit(15000));
  EXPECT_EQ(install.log().Events().back(), "ProgramClose");
  EXPECT_EQ(install.log().Count("ExitRequest"), 0u);
}

}  // namespace
}  // namespace zentalo::testing
