// The filter over 100,000 contacts under Wine, in the real frame and view:
// from a keystroke in the filter field to the filtered list painted, for
// each keystroke of typing a name, a second word and a phone number, and
// for Esc bringing every row back. Beside them, the same list repainted
// without a keystroke: what painting alone costs. Prints the times; exits
// non-zero when a keystroke takes longer than its target of 150 ms.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "addressbook/listctrl/settings_store.h"
#include "addressbook/shell/win/call_status_channel.h"
#include "addressbook/shell/win/main_frame.h"
#include "addressbook/store/contact_file.h"
#include "addressbook/store/win/contact_file_system_win32.h"
#include "bench/realistic_contacts.h"
#include "bench/win/window_bench_support.h"

namespace {

using namespace zentalo::addressbook;
using namespace zentalo::bench;

constexpr double kTargetSeconds = 0.150;

// A keystroke as the message loop delivers it, then everything it caused
// handled and painted.
double Keystroke(HWND frame, HWND box, UINT message, WPARAM key) {
  const Clock::time_point start = Clock::now();
  SendMessageA(box, message, key, 1);
  Pump();
  RedrawWindow(frame, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return Seconds(start);
}

}  // namespace

int main() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // The watchdog would close the frame without a companion.
  HWND callStatus = CreateWindowExA(0, zentalo::protocol::kCallStatusWindowClass,
                                    zentalo::protocol::kCallStatusWindowTitle, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  const std::string path = std::string(folder) + "zentalo-filter-bench.dat";
  {
    std::string bytes;
    WriteContactFile(RealisticContacts(), bytes);
    Win32ContactFileSystem files;
    std::string error;
    files.ReplaceWhole(path, bytes, error);
  }

  Win32ContactFileSystem files;
  QuietHost host;
  AddressDoc document(files, host);
  MemorySettingsStore settings;
  CallStatusChannel channel;
  CommandTextPeer companion(channel);
  CQuickDialCombo searchBox(companion);
  CMainFrame frame(document, settings, searchBox, companion, false);
  frame.CreateHidden();
  document.Open(path);
  frame.OnDocumentOpened();
  ShowWindow(frame.hwnd(), SW_SHOWNORMAL);
  UpdateWindow(frame.hwnd());
  Pump();
  HWND box = frame.filterBox().hwnd();

  struct Step {
    const char* what;
    UINT message;
    WPARAM key;
  };
  std::vector<Step> steps;
  for (const char* typed : {"mar", " street", " 555-01"}) {
    for (const char* c = typed; *c != '\0'; ++c) steps.push_back({typed, WM_CHAR, static_cast<WPARAM>(*c)});
  }
  steps.push_back({"Esc", WM_KEYDOWN, VK_ESCAPE});

  double worst = 0;
  std::string text;
  for (const Step& step : steps) {
    double seconds = 0;
    if (step.message == WM_KEYDOWN) {
      // Esc reaches the frame's filter before the edit field, as in the
      // message loop.
      MSG msg{box, step.message, step.key, 1, 0, {}};
      const Clock::time_point start = Clock::now();
      if (!zentalo::platform::Application::PreTranslate(msg, nullptr, nullptr)) DispatchMessageA(&msg);
      Pump();
      RedrawWindow(frame.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
      seconds = Seconds(start);
      text = "(Esc)";
    } else {
      seconds = Keystroke(frame.hwnd(), box, step.message, step.key);
      text += static_cast<char>(step.key);
    }
    worst = std::max(worst, seconds);
    std::printf("%-22s %7.1f ms  %s\n", ("\"" + text + "\"").c_str(), seconds * 1000.0,
                frame.statusBar().message().c_str());
  }
  // The baseline: the whole list repainted, nothing filtered.
  double repaint = 1e9;
  for (int i = 0; i < 3; ++i) {
    const Clock::time_point start = Clock::now();
    InvalidateRect(frame.view().list().hwnd(), nullptr, TRUE);
    Pump();
    RedrawWindow(frame.hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    repaint = std::min(repaint, Seconds(start));
  }
  std::printf("the list repainted alone, no keystroke: %.1f ms\n", repaint * 1000.0);
  frame.Destroy();
  Pump();
  DeleteFileA(path.c_str());
  DestroyWindow(callStatus);
  const bool ok = worst <= kTargetSeconds;
  std::printf("contacts: %zu; slowest keystroke to painted list: %.1f ms (target 150 ms)\n%s\n", kContacts,
              worst * 1000.0, ok ? "ok" : "TARGET MISSED");
  return ok ? 0 : 1;
}
