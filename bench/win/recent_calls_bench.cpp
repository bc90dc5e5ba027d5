// Zentalo's own Recent Calls window under Wine: from the command to the
// window painted (the first time and again) with 1,000 calls read from the history file and named
// from 10,000 realistic contacts; beside it the straightforward way, the
// same file read line by line into a plain list view that holds its own
// texts. Prints the times and the ratio; exits non-zero when the window
// takes longer than 100 ms.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "addressbook/shell/win/recent_calls_window.h"
#include "bench/realistic_contacts.h"
#include "bench/win/window_bench_support.h"
#include "calls/call_history.h"
#include "common/protocol/address_book_controls.h"
#include "calls/win/call_history_files.h"

namespace {

using namespace zentalo;
using namespace zentalo::addressbook;

using zentalo::bench::Clock;
using zentalo::bench::Pump;
using zentalo::bench::Seconds;

constexpr std::size_t kContacts = 10000;
constexpr double kTargetSeconds = 0.1;
constexpr int kRuns = 5;

class NoActions final : public RecentCallsActions {
 public:
  void Dial(const std::string&) override {}
  void AddToContacts(const std::string&) override {}
  bool AskYesNo(const std::string&) override { return false; }
  void ShowFailure(const std::string&) override {}
};

HWND Owner() {
  static HWND owner = CreateWindowExA(0, "STATIC", "recent calls bench", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr,
                                      nullptr, GetModuleHandleA(nullptr), nullptr);
  return owner;
}

// 1,000 calls, every other one a number of a contact.
std::string WriteHistory(const std::vector<Person>& contacts) {
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  const std::string path = CallHistoryPathFor(folder, "bench");
  std::string content;
  zentalo::bench::Random r;
  for (std::size_t i = 0; i < kCallHistoryKeep; ++i) {
    const Person& contact = contacts[(i * 7919) % contacts.size()];
    std::string number(contact[Person::HomePhone]);
    if (i % 2 == 1 || number.empty()) number = r.Digits(3) + "-" + r.Digits(3) + "-" + r.Digits(4);
    content += FormatCallLine({FormatCallTime(2026, 12, 17, static_cast<int>(i / 60) % 24, static_cast<int>(i % 60), 0),
                               i % 3 == 0 ? CallDirection::kOutgoing : CallDirection::kIncoming, number, ""});
  }
  zentalo::Win32CallHistoryFiles files;
  files.Replace(path, content);
  return path;
}

// Ours: the real window. The first command creates it; closing only hides
// it, so every later command shows the kept window with the file read
// again. Both are timed to the window painted.
struct Ours {
  double first = 0;
  double again = 1e9;  // best of the later commands
  int rows = 0;
};

Ours MeasureOurs(const std::string& path, const std::vector<Person>& contacts) {
  NoActions actions;
  CRecentCallsWindow window(path, contacts, actions);
  Ours ours;
  for (int run = 0; run <= kRuns; ++run) {
    const Clock::time_point start = Clock::now();
    window.Show(Owner());
    UpdateWindow(window.hwnd());
    const double seconds = Seconds(start);
    if (run == 0) {
      ours.first = seconds;
    } else {
      ours.again = std::min(ours.again, seconds);
    }
    ours.rows = ListView_GetItemCount(GetDlgItem(window.hwnd(), zentalo::protocol::kRecentCallsListId));
    SendMessageA(window.hwnd(), WM_CLOSE, 0, 0);
    Pump();
  }
  window.Destroy();
  return ours;
}

// The straightforward way: getline, split at tabs, one item and three
// subitems per line into a list view holding its own texts, then reversed
// by inserting each line at the top.
double MeasurePlain(const std::string& path) {
  double best = 1e9;
  for (int run = 0; run < kRuns; ++run) {
    const Clock::time_point start = Clock::now();
    HWND window = CreateWindowExA(0, "STATIC", "plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 420, Owner(),
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 640, 380, window,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    const char* titles[] = {"Time", "Direction", "Name", "Number"};
    for (int i = 0; i < 4; ++i) {
      LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH, 0, 120, const_cast<char*>(titles[i]), 0, i, 0, 0, 0, 0, 0};
      SendMessageA(list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      std::vector<std::string> fields;
      std::size_t begin = 0;
      for (std::size_t tab; (tab = line.find('\t', begin)) != std::string::npos; begin = tab + 1) {
        fields.push_back(line.substr(begin, tab - begin));
      }
      fields.push_back(line.substr(begin));
      if (fields.size() != 4) continue;
      fields[1] = fields[1] == "in" ? "Incoming" : "Outgoing";
      LVITEMA item{};
      item.mask = LVIF_TEXT;
      item.iItem = 0;
      item.pszText = const_cast<char*>(fields[0].c_str());
      const int at = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
      for (int sub = 1; sub < 4; ++sub) ListView_SetItemText(list, at, sub, const_cast<char*>(fields[sub].c_str()));
    }
    UpdateWindow(window);
    best = std::min(best, Seconds(start));
    DestroyWindow(window);
    Pump();
  }
  return best;
}

}  // namespace

int main() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  const std::vector<Person> all = zentalo::bench::RealisticContacts();
  const std::vector<Person> contacts(all.begin(), all.begin() + static_cast<long>(std::min(kContacts, all.size())));
  const std::string path = WriteHistory(contacts);
  const Ours ours = MeasureOurs(path, contacts);
  const double plain = MeasurePlain(path);
  DeleteFileA(path.c_str());
  const bool ok = ours.again <= kTargetSeconds && ours.rows == static_cast<int>(kCallHistoryKeep);
  std::printf("Recent Calls, %d calls named from %zu contacts, from the command to painted: %.3f s "
              "(best of %d; target %.2f s), the first time with the window created %.3f s; "
              "plain list view without names %.3f s (%.1fx ours)\n",
              ours.rows, contacts.size(), ours.again, kRuns, kTargetSeconds, ours.first, plain, plain / ours.again);
  std::printf("%s\n", ok ? "ok" : "TARGET MISSED");
  return ok ? 0 : 1;
}
