// LoadComboBox under Wine, in one run: the quick-dial search box rebuilt for
// 10,000 realistic contacts, and for 10,000 contacts with every name and
// number (30 entries each, 300,000 in all); beside it the straightforward
// way, every entry added one by one into the sorted box in array order.
// Prints the times and the ratios; exits non-zero when a target is missed.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "addressbook/shell/search_entries.h"
#include "addressbook/shell/win/quick_dial_combo.h"
#include "addressbook/store/address_doc.h"
#include "addressbook/store/win/contact_file_system_win32.h"
#include "bench/realistic_contacts.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kContacts = 10000;
constexpr double kTargetSeconds = 0.5;
constexpr double kTargetRatio = 10.0;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

class QuietHost : public DocumentHost {
 public:
  void ShowError(const std::string&) override {}
  void Log(const std::string&) override {}
};

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

HWND Parent() {
  static HWND parent = CreateWindowExA(0, "STATIC", "quick dial bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700,
                                       400, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  return parent;
}

// Our way: the real search box.
double MeasureOurs(const std::vector<CPerson>& contacts, int* entries) {
  Win32ContactFileSystem files;
  QuietHost host;
  CAddressDoc document(files, host);
  document.contacts() = contacts;
  CQuickDialCombo box;
  box.Create(Parent(), RECT{5, 5, 580, 95});
  Pump();
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    const Clock::time_point start = Clock::now();
    box.LoadComboBox(document);
    UpdateWindow(Parent());
    best = std::min(best, Seconds(start));
  }
  *entries = box.EntryCount();
  box.Destroy();
  Pump();
  return best;
}

// The straightforward way: one entry after the other into the sorted box,
// which finds each one's place and moves the rest up.
double MeasurePlain(const std::vector<CPerson>& contacts) {
  HWND box = CreateWindowExA(0, WC_COMBOBOXA, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_SIMPLE | CBS_SORT, 5, 100,
                             575, 90, Parent(), nullptr, GetModuleHandleA(nullptr), nullptr);
  const Clock::time_point start = Clock::now();
  const std::vector<SearchEntry> rebuilt = BuildSearchEntries(contacts);
  for (const SearchEntry& entry : rebuilt) {
    const LRESULT at = SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text.c_str()));
    SendMessageA(box, CB_SETITEMDATA, static_cast<WPARAM>(at), entry.contactIndex);
  }
  UpdateWindow(Parent());
  const double seconds = Seconds(start);
  DestroyWindow(box);
  Pump();
  return seconds;
}

// Every name variant and every number kind: 30 entries per contact.
std::vector<CPerson> FullContacts(const std::vector<CPerson>& realistic) {
  std::vector<CPerson> full(realistic.begin(), realistic.begin() + static_cast<long>(kContacts));
  zentalo::bench::Random r;
  for (CPerson& p : full) {
    if (p[CPerson::MiddleName].empty()) p.Set(CPerson::MiddleName, r.Word(1, 1));
    if (p[CPerson::Nickname].empty()) p.Set(CPerson::Nickname, r.Word(3, 8));
    if (p[CPerson::WorkCompany].empty()) p.Set(CPerson::WorkCompany, r.Word(4, 16) + " Inc.");
    for (const NumberKind& kind : kNumberKinds) {
      if (p[kind.field].empty()) p.Set(kind.field, r.Digits(3) + "-" + r.Digits(3) + "-" + r.Digits(4));
    }
  }
  return full;
}

struct Result {
  const char* name;
  int entries = 0;
  double ours = 0;
  double plain = 0;  // scaled up from a slice
  double sliceOurs = 0;
  double slicePlain = 0;
};

Result Measure(const char* name, const std::vector<CPerson>& contacts, std::size_t slice) {
  Result result{name};
  result.ours = MeasureOurs(contacts, &result.entries);
  const std::vector<CPerson> part(contacts.begin(), contacts.begin() + static_cast<long>(slice));
  int sliceEntries = 0;
  result.sliceOurs = MeasureOurs(part, &sliceEntries);
  result.slicePlain = MeasurePlain(part);
  // Scaled by entries, linearly: this flatters the straightforward way,
  // whose cost grows with the square of the entries.
  result.plain = result.slicePlain * static_cast<double>(result.entries) / std::max(sliceEntries, 1);
  std::printf("%s: %zu contacts, %d entries\n", name, contacts.size(), result.entries);
  std::printf("  LoadComboBox:                   %.3f s (target %.1f s)\n", result.ours, kTargetSeconds);
  std::printf("  one by one into the sorted box: %.3f s (scaled from %zu contacts, %d entries)\n", result.plain,
              slice, sliceEntries);
  std::printf("  on those %d entries: ours %.4f s, one by one %.4f s (%.1fx)\n", sliceEntries, result.sliceOurs,
              result.slicePlain, result.slicePlain / result.sliceOurs);
  std::printf("  ours is %.1fx faster (target %.0fx)\n", result.plain / result.ours, kTargetRatio);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  // The one-by-one way takes minutes on the whole set under Wine; a first
  // argument sets the slice of contacts it runs on.
  const std::size_t slice =
      std::min<std::size_t>(argc > 1 ? static_cast<std::size_t>(std::atoi(argv[1])) : 1000, kContacts);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  const std::vector<CPerson> all = zentalo::bench::RealisticContacts();
  const std::vector<CPerson> realistic(all.begin(), all.begin() + static_cast<long>(kContacts));
  const std::vector<CPerson> full = FullContacts(all);

  bool ok = true;
  for (const Result& r : {Measure("realistic", realistic, slice), Measure("every name and number", full, slice)}) {
    ok = ok && r.ours <= kTargetSeconds && r.plain / r.ours >= kTargetRatio;
  }
  std::printf("%s\n", ok ? "ok" : "TARGET MISSED");
  return ok ? 0 : 1;
}
