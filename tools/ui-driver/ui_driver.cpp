// Demo and picture tool: drives the address book from outside as a user
// would, for scripts that show it working. Every verb waits for what it
// needs with a deadline (15 s) and exits 0 when it was carried out, 1 when
// not, 2 for an unknown verb.
//   ui-driver show                    shows the address book as the companion does
//   ui-driver wait <class> <title>    waits for a top-level window
//   ui-driver rect <class> <title>    prints a shown top-level window's rectangle
//                                     ("WxH+X+Y", cut to the desktop) once it is painted
//   ui-driver command <id>            a menu command of the address book
//   ui-driver click-row <n>           clicks row n of the contact list
//   ui-driver rows <caption>...       prints the contact list's rows, those columns
//   ui-driver page <n>                turns the open "Properties" sheet to page n
//   ui-driver set-field <page> <control id> <text>
//                                     types into a field of the "Properties" sheet
//   ui-driver ok | cancel             closes the "Properties" sheet with OK or Cancel
//   ui-driver open-file <path>        chooses a file in the "Open" dialog
//   ui-driver answer <button id>      prints the address book's message and answers it
//   ui-driver type <text>             clicks into the quick-dial search box and types
//   ui-driver key <virtual key>       presses a key in the address book's focused control
//   ui-driver filter [<word>...]      types into the contact list's filter (Esc for none)
//                                     and prints what the status bar then says
//   ui-driver balloon                 waits for a notification balloon and prints the
//                                     rectangle from it to the desktop's corner, then
//                                     its text on one line
//   ui-driver sync-account <server> <user name> <password>
//                                     types the account into the open "Sync Account"
//                                     dialog, presses Find and prints what Find found
//   ui-driver sync-book <name>        chooses that address book in the dialog's list
//   ui-driver sync-ok                 presses the dialog's OK and waits until it closes
//   ui-driver status <start> [<seconds>]
//                                     waits until the status bar's text starts with
//                                     <start> (default deadline 15 s) and prints it
#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/protocol/address_book_controls.h"
#include "common/win/command_channel.h"
#include "tests/support/message_box_probe.h"
#include "tests/support/remote_list_view.h"
#include "tests/support/unicode_text.h"
#include "tests/support/wait.h"
#include "tools/ui-driver/window_lookup.h"

namespace {

using Args = std::vector<std::string>;
namespace ui = zentalo::uidriver;
using zentalo::testing::WaitUntil;

constexpr char kSheetTitle[] = "Properties";
constexpr int kFileNameBoxId = 0x47C;
// What the Sync Account dialog's status line says while Find runs.
constexpr char kFindingText[] = "Finding address books...";

void Print(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string TextOf(HWND window) {
  // WM_GETTEXT is marshalled across processes; GetWindowText is not asked
  // of another process's control.
  return zentalo::testing::WindowTextOf(window);
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndActive == window ? info.hwndFocus : nullptr;
}

void PostClick(HWND window) {
  PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

int Show(const Args&) {
  HWND book = ui::WaitForAddressBook();
  if (book == nullptr) return 1;
  ShowWindow(book, SW_SHOWNORMAL);
  SetWindowPos(book, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  SetWindowPos(book, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  SetForegroundWindow(book);
  return WaitUntil([&] { return IsWindowVisible(book) != FALSE; }) ? 0 : 1;
}

int Wait(const Args& a) { return ui::WaitForTopLevel(a[0].c_str(), a[1].c_str()) != nullptr ? 0 : 1; }

int Rect(const Args& a) {
  HWND window = ui::WaitForTopLevel(a[0].c_str(), a[1].c_str(), /*visible=*/true);
  if (window == nullptr) return 1;
  // Painted before the answer: the window's own thread paints every part
  // that needs it within this call.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT box{};
  GetWindowRect(window, &box);
  Print(ui::Geometry(box));
  return 0;
}

int Command(const Args& a) {
  HWND book = ui::WaitForAddressBook();
  if (book == nullptr) return 1;
  PostMessageA(book, WM_COMMAND, MAKEWPARAM(std::atoi(a[0].c_str()), 0), 0);
  return 0;
}

int ClickRow(const Args& a) {
  HWND book = ui::WaitForAddressBook();
  HWND list = book != nullptr ? ui::ContactList(book) : nullptr;
  if (list == nullptr) return 1;
  RECT header{};
  GetWindowRect(reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)), &header);
  const int y = (header.bottom - header.top) + 17 * std::atoi(a[0].c_str()) + 8;
  PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, y));
  PostMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(60, y));
  return 0;
}

int Rows(const Args& captions) {
  HWND book = ui::WaitForAddressBook();
  HWND list = book != nullptr ? ui::ContactList(book) : nullptr;
  if (list == nullptr) return 1;
  zentalo::testing::RemoteListView view(list);
  if (!view.ok()) return 1;
  const std::vector<std::string> shown = view.Captions();
  std::vector<int> columns;
  for (const std::string& caption : captions) {
    int column = -1;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] == caption) column = static_cast<int>(i);
    }
    if (column < 0) return 1;
    columns.push_back(column);
  }
  for (int row = 0; row < view.RowCount(); ++row) {
    std::string line;
    for (int column : columns) line += (line.empty() ? "" : " | ") + view.CellText(row, column);
    Print(line);
  }
  return 0;
}

int Page(const Args& a) {
  HWND sheet = ui::WaitForTopLevel("#32770", kSheetTitle, /*visible=*/true);
  if (sheet == nullptr) return 1;
  SendMessageA(sheet, PSM_SETCURSEL, std::atoi(a[0].c_str()), 0);
  return 0;
}

int SetField(const Args& a) {
  HWND sheet = ui::WaitForTopLevel("#32770", kSheetTitle, /*visible=*/true);
  if (sheet == nullptr) return 1;
  const int id = std::atoi(a[1].c_str());
  HWND page = ui::SheetPage(sheet, std::atoi(a[0].c_str()), id);
  if (page == nullptr) return 1;
  // Clicked into first, so that the field holds the caret after the text
  // as it would after typing.
  HWND field = GetDlgItem(page, id);
  PostClick(field);
  if (!WaitUntil([&] { return FocusOf(sheet) == field; })) return 1;
  SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(a[2].c_str()));
  SendMessageA(field, EM_SETSEL, a[2].size(), a[2].size());
  return TextOf(field) == a[2] ? 0 : 1;
}

int CloseSheet(WPARAM button) {
  HWND sheet = ui::WaitForTopLevel("#32770", kSheetTitle, /*visible=*/true);
  if (sheet == nullptr) return 1;
  // The sheet ignores a posted click on its own buttons; this is its message
  // for them.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutA(sheet, PSM_PRESSBUTTON, button, 0, SMTO_NORMAL, 5000, &ignored);
  return WaitUntil([&] { return IsWindow(sheet) == FALSE; }) ? 0 : 1;
}

int Ok(const Args&) { return CloseSheet(PSBTN_OK); }
int Cancel(const Args&) { return CloseSheet(PSBTN_CANCEL); }

int OpenFile(const Args& a) {
  HWND dialog = ui::WaitForTopLevel("#32770", "Open", /*visible=*/true);
  if (dialog == nullptr) return 1;
  HWND name = nullptr;
  if (!WaitUntil([&] { return (name = GetDlgItem(dialog, kFileNameBoxId)) != nullptr; })) return 1;
  SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(a[0].c_str()));
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
  return WaitUntil([&] { return IsWindow(dialog) == FALSE; }) ? 0 : 1;
}

int Answer(const Args& a) {
  HWND box = nullptr;
  std::string text;
  if (!WaitUntil([&] {
        box = zentalo::testing::FindMessageBox(zentalo::protocol::kAddressBookWindowTitle);
        text = box != nullptr ? zentalo::testing::MessageBoxText(box) : std::string();
        return !text.empty();
      })) {
    return 1;
  }
  Print(text);
  zentalo::testing::AnswerMessageBox(box, std::atoi(a[0].c_str()));
  return WaitUntil([&] { return IsWindow(box) == FALSE; }) ? 0 : 1;
}

int Type(const Args& a) {
  HWND book = ui::WaitForAddressBook();
  HWND edit = book != nullptr ? ui::SearchBoxEdit(book) : nullptr;
  if (edit == nullptr || !WaitUntil([&] { return IsWindowVisible(book) != FALSE; })) return 1;
  // The user clicks into the box (which activates the window, and the
  // window empties the box as it gets the focus) and then types.
  PostClick(edit);
  if (!WaitUntil([&] { return FocusOf(book) == edit; })) return 1;
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
  // The characters as the keyboard's translation delivers them; key downs
  // posted here would be translated into characters a second time.
  for (char c : a[0]) {
    PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    PostMessageA(edit, WM_KEYUP, VkKeyScanA(c) & 0xFF, 0xC0000001);
  }
  if (!WaitUntil([&] { return TextOf(edit).size() >= a[0].size(); })) return 1;
  Print(TextOf(edit));
  return 0;
}

int Key(const Args& a) {
  HWND book = ui::WaitForAddressBook();
  HWND focus = nullptr;
  if (book == nullptr || !WaitUntil([&] { return (focus = FocusOf(book)) != nullptr; })) return 1;
  const WPARAM key = static_cast<WPARAM>(std::strtoul(a[0].c_str(), nullptr, 0));
  PostMessageA(focus, WM_KEYDOWN, key, 1);
  PostMessageA(focus, WM_KEYUP, key, 0xC0000001);
  return 0;
}

// Zentalo's own filter: types the text into the filter field (Esc for an
// empty text), waits until the status bar has taken it and prints what it
// says ("3 of 120 contacts", or "Ready" without a filter).
int Filter(const Args& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  HWND book = ui::WaitForAddressBook();
  HWND box = book != nullptr ? GetDlgItem(book, zentalo::protocol::kFilterBoxId) : nullptr;
  HWND status = book != nullptr ? GetDlgItem(book, zentalo::protocol::kStatusBarId) : nullptr;
  if (box == nullptr || status == nullptr) return 1;
  if (text.empty()) {
    PostMessageA(box, WM_KEYDOWN, VK_ESCAPE, 1);
  } else {
    SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    for (char c : text) PostMessageA(box, WM_CHAR, static_cast<unsigned char>(c), 1);
  }
  const std::string suffix = " contacts";
  const auto settled = [&] {
    if (TextOf(box) != text) return false;
    const std::string said = TextOf(status);
    return text.empty() ? said.find(suffix) == std::string::npos
                        : said.size() > suffix.size() && said.compare(said.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  if (!WaitUntil(settled)) return 1;
  Print(TextOf(status));
  return 0;
}

int Balloon(const Args&) {
  HWND balloon = ui::WaitForBalloon();
  if (balloon == nullptr) return 1;
  RECT box{};
  RECT desktop{};
  GetWindowRect(balloon, &box);
  GetWindowRect(GetDesktopWindow(), &desktop);
  // The balloon with the notification area below it: a margin around the
  // balloon, down to the desktop's corner.
  box.left -= 24;
  box.top -= 16;
  box.right = desktop.right;
  box.bottom = desktop.bottom;
  Print(ui::Geometry(box));
  // A tooltip answers WM_GETTEXT with the text it shows.
  std::string text = TextOf(balloon);
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  Print(text);
  return 0;
}

// Zentalo's own sync: the Sync Account dialog, driven as a user would.
HWND SyncDialog() { return ui::WaitForTopLevel("#32770", zentalo::protocol::kSyncAccountDialogTitle, /*visible=*/true); }

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// A button's click as the dialog gets it from the button.
void PressButton(HWND dialog, int id) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Types a UTF-16 unit at a time, as a keyboard does; sent rather than
// posted, so that each has arrived when this returns (a password field's
// text cannot be read back to check). The usual deadline for each: under
// Wine a window just shown may hold its thread for a few seconds.
bool TypeInto(HWND dialog, int id, const std::string& text) {
  HWND field = GetDlgItem(dialog, id);
  if (field == nullptr) return false;
  DWORD_PTR ignored = 0;
  if (!SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), SMTO_NORMAL, 15000, &ignored)) {
    return false;
  }
  for (wchar_t unit : zentalo::testing::WideOf(text)) {
    if (!SendMessageTimeoutW(field, WM_CHAR, unit, 1, SMTO_NORMAL, 15000, &ignored)) return false;
  }
  return true;
}

// Says which step did not happen, for the script to show.
int SyncAccountFailed(const std::string& why) {
  Print(why);
  return 1;
}

int SyncAccount(const Args& a) {
  namespace protocol = zentalo::protocol;
  HWND dialog = SyncDialog();
  if (dialog == nullptr) return SyncAccountFailed("(the dialog did not open)");
  if (!TypeInto(dialog, protocol::kSyncServerId, a[0]) || !TypeInto(dialog, protocol::kSyncUserNameId, a[1]) ||
      !TypeInto(dialog, protocol::kSyncPasswordId, a[2])) {
    return SyncAccountFailed("(the dialog did not take the typing)");
  }
  if (TextOf(GetDlgItem(dialog, protocol::kSyncServerId)) != a[0] ||
      TextOf(GetDlgItem(dialog, protocol::kSyncUserNameId)) != a[1]) {
    return SyncAccountFailed("(the typed server or user name did not arrive)");
  }
  if (!WaitUntil([&] { return Enabled(dialog, protocol::kSyncFindButtonId); })) {
    return SyncAccountFailed("(Find stayed disabled)");
  }
  PressButton(dialog, protocol::kSyncFindButtonId);
  // Find answers in its status line; it is empty, or says it is finding,
  // until then.
  HWND status = GetDlgItem(dialog, protocol::kSyncStatusId);
  std::string said;
  if (!WaitUntil([&] {
        said = TextOf(status);
        return !said.empty() && said != kFindingText;
      })) {
    return SyncAccountFailed("(no answer from Find: \"" + said + "\")");
  }
  Print(said);
  return SendMessageA(GetDlgItem(dialog, protocol::kSyncAddressBookId), CB_GETCOUNT, 0, 0) > 0 ? 0 : 1;
}

int SyncBook(const Args& a) {
  namespace protocol = zentalo::protocol;
  HWND dialog = SyncDialog();
  HWND list = dialog != nullptr ? GetDlgItem(dialog, protocol::kSyncAddressBookId) : nullptr;
  if (list == nullptr) return 1;
  // The arrow keys through the list from its top, as the keyboard chooses;
  // the list's text is the entry chosen.
  const int count = static_cast<int>(SendMessageA(list, CB_GETCOUNT, 0, 0));
  for (int step = 0; TextOf(list) != a[0]; ++step) {
    if (step > count) return 1;
    const std::string before = TextOf(list);
    const WPARAM key = step == 0 ? VK_HOME : VK_DOWN;
    PostMessageA(list, WM_KEYDOWN, key, 1);
    PostMessageA(list, WM_KEYUP, key, 0xC0000001);
    WaitUntil([&] { return TextOf(list) != before; }, std::chrono::seconds(2));
  }
  return WaitUntil([&] { return Enabled(dialog, IDOK); }) ? 0 : 1;
}

int SyncOk(const Args&) {
  HWND dialog = SyncDialog();
  if (dialog == nullptr || !WaitUntil([&] { return Enabled(dialog, IDOK); })) return 1;
  PressButton(dialog, IDOK);
  return WaitUntil([&] { return IsWindow(dialog) == FALSE; }) ? 0 : 1;
}

// The status bar's text once it starts with a[0]: a sync's outcome, say.
int Status(const Args& a) {
  HWND book = ui::WaitForAddressBook();
  HWND status = book != nullptr ? GetDlgItem(book, zentalo::protocol::kStatusBarId) : nullptr;
  if (status == nullptr) return 1;
  const int seconds = a.size() > 1 ? std::atoi(a[1].c_str()) : 15;
  std::string said;
  if (!WaitUntil([&] { return (said = TextOf(status)).rfind(a[0], 0) == 0; }, std::chrono::seconds(seconds))) {
    std::fprintf(stderr, "the status bar says: %s\n", said.c_str());
    return 1;
  }
  Print(said);
  return 0;
}

struct Verb {
  const char* name;
  std::size_t minArgs;
  bool moreArgs;  // takes any number beyond minArgs
  int (*run)(const Args&);
};

constexpr Verb kVerbs[] = {
    {"show", 0, false, Show},         {"wait", 2, false, Wait},
    {"rect", 2, false, Rect},         {"command", 1, false, Command},
    {"click-row", 1, false, ClickRow}, {"rows", 1, true, Rows},
    {"page", 1, false, Page},         {"set-field", 3, false, SetField},
    {"ok", 0, false, Ok},             {"cancel", 0, false, Cancel},
    {"open-file", 1, false, OpenFile}, {"answer", 1, false, Answer},
    {"type", 1, false, Type},         {"key", 1, false, Key},
    {"balloon", 0, false, Balloon},   {"filter", 0, true, Filter},
    {"sync-account", 3, false, SyncAccount}, {"sync-book", 1, false, SyncBook},
    {"sync-ok", 0, false, SyncOk},    {"status", 1, true, Status},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string name = argv[1];
  const Args args(argv + 2, argv + argc);
  for (const Verb& verb : kVerbs) {
    if (name != verb.name) continue;
    if (args.size() < verb.minArgs || (!verb.moreArgs && args.size() != verb.minArgs)) return 2;
    return verb.run(args);
  }
  return 2;
}
