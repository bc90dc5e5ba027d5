// The contact list with 100,000 contacts under Wine, in one run: from
// opening the contact file to a sorted, painted list, and the standard
// re-sort alone; beside them the straightforward way (every row inserted as
// a list item with its item data, then the list view's own item sort).
// Prints the times and the ratios; exits non-zero when a target is missed.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "addressbook/contacts/contact_columns.h"
#include "addressbook/listctrl/settings_store.h"
#include "addressbook/shell/win/call_status_channel.h"
#include "addressbook/shell/win/main_frame.h"
#include "addressbook/store/contact_file.h"
#include "addressbook/store/win/contact_file_system_win32.h"
#include "bench/realistic_contacts.h"
#include "bench/win/window_bench_support.h"
#include "common/win/command_channel.h"

namespace {

using namespace zentalo::addressbook;
using namespace zentalo::bench;

// Our way: the real frame and view.
struct OursResult {
  double open = 0;
  double resort = 0;
};

OursResult MeasureOurs(const std::string& path) {
  OursResult result;
  Win32ContactFileSystem files;
  QuietHost host;
  AddressDoc document(files, host);
  MemorySettingsStore settings;
  zentalo::addressbook::CallStatusChannel channel;
  zentalo::addressbook::CommandTextPeer companion(channel);
  CQuickDialCombo searchBox(companion);
  CMainFrame frame(document, settings, searchBox, companion, false);

  const Clock::time_point start = Clock::now();
  frame.CreateHidden();
  document.Open(path);
  frame.OnDocumentOpened();
  ShowWindow(frame.hwnd(), SW_SHOWNORMAL);
  UpdateWindow(frame.hwnd());
  result.open = Seconds(start);

  const Clock::time_point resort = Clock::now();
  frame.view().ResortRows();
  UpdateWindow(frame.hwnd());
  result.resort = Seconds(resort);
  frame.Destroy();
  Pump();
  return result;
}

// The straightforward way: a list view that holds every row as an item
// with its item data and texts on request, sorted by its own item sort with
// a comparison that fetches and compares the three name fields.
const std::vector<Person>* g_contacts = nullptr;

int CALLBACK CompareByName(LPARAM a, LPARAM b, LPARAM) {
  const Person& x = (*g_contacts)[static_cast<std::size_t>(a - 1)];
  const Person& y = (*g_contacts)[static_cast<std::size_t>(b - 1)];
  for (std::size_t field : {Person::LastName, Person::FirstName, Person::MiddleName}) {
    const int order = lstrcmpiA(std::string(x[field]).c_str(), std::string(y[field]).c_str());
    if (order != 0) return order;
  }
  return 0;
}

LRESULT CALLBACK PlainOwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_GETDISPINFOA) {
    auto* info = reinterpret_cast<NMLVDISPINFOA*>(lParam);
    if ((info->item.mask & LVIF_TEXT) && g_contacts != nullptr) {
      const std::string text = ContactCellText(info->item.iItem, info->item.iSubItem,
                                               static_cast<std::uint32_t>(info->item.lParam), *g_contacts);
      lstrcpynA(info->item.pszText, text.c_str(), info->item.cchTextMax);
    }
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

double MeasurePlain(const std::string& path, std::size_t rows) {
  const Clock::time_point start = Clock::now();
  Win32ContactFileSystem files;
  QuietHost host;
  AddressDoc document(files, host);
  document.Open(path);
  g_contacts = &document.contacts();

  WNDCLASSA wc{};
  wc.lpfnWndProc = PlainOwnerProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "PlainListOwner";
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, "PlainListOwner", "plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 600,
                               nullptr, nullptr, wc.hInstance, nullptr);
  HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 0, 0, 980, 560,
                              owner, reinterpret_cast<HMENU>(1000), wc.hInstance, nullptr);
  for (const ContactColumn& c : ContactColumns()) {
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = const_cast<char*>(c.caption);
    column.cx = c.width;
    column.iSubItem = c.id;
    SendMessageA(list, LVM_INSERTCOLUMNA, c.id, reinterpret_cast<LPARAM>(&column));
  }
  for (std::size_t i = 0; i < rows; ++i) {
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(i);
    item.pszText = LPSTR_TEXTCALLBACKA;
    item.lParam = static_cast<LPARAM>(i + 1);
    SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
  SendMessageA(list, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareByName));
  UpdateWindow(owner);
  const double seconds = Seconds(start);
  DestroyWindow(owner);
  Pump();
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  // The straightforward way takes minutes for all rows under Wine: it runs
  // on a slice and is scaled up linearly, which flatters it (its sort grows
  // faster than linearly). A first argument sets the slice.
  const std::size_t plainRows =
      std::min<std::size_t>(argc > 1 ? static_cast<std::size_t>(std::atoi(argv[1])) : 3000, zentalo::bench::kContacts);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // The watchdog would close the frame without a companion.
  HWND callStatus = CreateWindowExA(0, zentalo::protocol::kCallStatusWindowClass, zentalo::protocol::kCallStatusWindowTitle, WS_POPUP, 0, 0, 1, 1, nullptr,
                                    nullptr, GetModuleHandleA(nullptr), nullptr);

  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  const std::string path = std::string(folder) + "zentalo-list-bench.dat";
  std::string bytes;
  WriteContactFile(zentalo::bench::RealisticContacts(), bytes);
  Win32ContactFileSystem files;
  std::string error;
  files.ReplaceWhole(path, bytes, error);

  OursResult best{1e9, 1e9};
  for (int run = 0; run < 3; ++run) {
    const OursResult r = MeasureOurs(path);
    best.open = std::min(best.open, r.open);
    best.resort = std::min(best.resort, r.resort);
  }
  const double plain = MeasurePlain(path, plainRows) * static_cast<double>(zentalo::bench::kContacts) /
                       static_cast<double>(plainRows);
  DeleteFileA(path.c_str());
  DestroyWindow(callStatus);

  const double ratio = plain / best.open;
  std::printf("contacts: %zu\n", zentalo::bench::kContacts);
  std::printf("open to sorted, painted list: %.3f s (target 1 s)\n", best.open);
  std::printf("ResortRows alone:             %.3f s (target 0.3 s)\n", best.resort);
  std::printf("straightforward list view:    %.3f s%s\n", plain,
              plainRows < zentalo::bench::kContacts ? " (scaled from a slice)" : "");
  std::printf("ours is %.1fx faster (target 10x)\n", ratio);
  const bool ok = best.open <= 1.0 && best.resort <= 0.3 && ratio >= 10.0;
  std::printf("%s\n", ok ? "ok" : "TARGET MISSED");
  return ok ? 0 : 1;
}
