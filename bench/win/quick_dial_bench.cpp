// LoadComboBox under Wine, in one run: the quick-dial search box rebuilt for
// 10,000 realistic contacts, and for 10,000 contacts with every name and
// number (30 entries each, 300,000 in all); beside it the straightforward
// way, every entry added one by one into the sorted box in array order,
// with redrawing off and as the box comes. Prints the times and the
// ratios; exits non-zero when a target is missed.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "addressbook/shell/search_entries.h"
#include "addressbook/shell/win/call_status_channel.h"
#include "addressbook/shell/win/quick_dial_combo.h"
#include "addressbook/store/address_doc.h"
#include "addressbook/store/win/contact_file_system_win32.h"
#include "bench/realistic_contacts.h"
#include "bench/win/window_bench_support.h"

namespace {

using namespace zentalo::addressbook;

using zentalo::bench::Clock;
using zentalo::bench::Pump;
using zentalo::bench::QuietHost;
using zentalo::bench::Seconds;

constexpr std::size_t kContacts = 10000;
constexpr double kTargetSeconds = 0.5;
constexpr double kTargetRatio = 10.0;

HWND Parent() {
  static HWND parent = CreateWindowExA(0, "STATIC", "quick dial bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700,
                                       400, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  return parent;
}

// Our way: the real search box.
double MeasureOurs(const std::vector<Person>& contacts, int* entries) {
  Win32ContactFileSystem files;
  QuietHost host;
  AddressDoc document(files, host);
  document.contacts() = contacts;
  zentalo::addressbook::CallStatusChannel channel;
  zentalo::addressbook::CommandTextPeer companion(channel);
  CQuickDialCombo box(companion);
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
// which finds each one's place and moves the rest up. `redraw`: as the box
// comes, repainting its list and scroll bar for every entry; otherwise with
// redrawing off, which leaves the box's own sorting alone to be measured.
double MeasurePlain(const std::vector<Person>& contacts, bool redraw) {
  HWND box = CreateWindowExA(0, WC_COMBOBOXA, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_SIMPLE | CBS_SORT, 5, 100,
                             575, 90, Parent(), nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!redraw) SendMessageA(box, WM_SETREDRAW, FALSE, 0);
  const Clock::time_point start = Clock::now();
  const std::vector<SearchEntry> entries = BuildSearchEntries(contacts);
  for (const SearchEntry& entry : entries) {
    const LRESULT at = SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.text.c_str()));
    SendMessageA(box, CB_SETITEMDATA, static_cast<WPARAM>(at), entry.contactIndex);
  }
  if (!redraw) SendMessageA(box, WM_SETREDRAW, TRUE, 0);
  UpdateWindow(Parent());
  const double seconds = Seconds(start);
  DestroyWindow(box);
  Pump();
  return seconds;
}

// Every name variant and every number kind: 30 entries per contact.
std::vector<Person> FullContacts(const std::vector<Person>& realistic) {
  std::vector<Person> full(realistic.begin(), realistic.begin() + static_cast<long>(kContacts));
  zentalo::bench::Random r;
  for (Person& p : full) {
    if (p[Person::MiddleName].empty()) p.Set(Person::MiddleName, r.Word(1, 1));
    if (p[Person::Nickname].empty()) p.Set(Person::Nickname, r.Word(3, 8));
    if (p[Person::WorkCompany].empty()) p.Set(Person::WorkCompany, r.Word(4, 16) + " Inc.");
    for (const NumberKind& kind : kNumberKinds) {
      if (p[kind.field].empty()) p.Set(kind.field, r.Digits(3) + "-" + r.Digits(3) + "-" + r.Digits(4));
    }
  }
  return full;
}

// The one-by-one way on the first `slice` contacts, scaled up to all
// entries linearly: this flatters it, as its cost grows with the square of
// the entries.
double ScaledPlain(const std::vector<Person>& contacts, std::size_t slice, int entries, bool redraw) {
  const std::vector<Person> part(contacts.begin(), contacts.begin() + static_cast<long>(std::min(slice, contacts.size())));
  const std::size_t partEntries = BuildSearchEntries(part).size();
  const double seconds = MeasurePlain(part, redraw);
  std::printf("  one by one, %s: %.3f s for %zu entries of %zu contacts\n", redraw ? "redrawing" : "redraw off",
              seconds, partEntries, part.size());
  return seconds * entries / static_cast<double>(std::max<std::size_t>(partEntries, 1));
}

struct Verdict {
  double ours = 0;
  double ratio = 0;  // against the one-by-one way as the box comes
};

Verdict Measure(const char* name, const std::vector<Person>& contacts, std::size_t redrawOffSlice,
                std::size_t redrawSlice) {
  int entries = 0;
  const double ours = MeasureOurs(contacts, &entries);
  std::printf("%s: %zu contacts, %d entries\n", name, contacts.size(), entries);
  std::printf("  LoadComboBox: %.3f s (best of three loads; target %.1f s)\n", ours, kTargetSeconds);
  const double off = ScaledPlain(contacts, redrawOffSlice, entries, false);
  const double on = ScaledPlain(contacts, redrawSlice, entries, true);
  std::printf("  one by one into the sorted box, all %d entries%s: redraw off %.3f s (%.1fx ours), "
              "redrawing %.1f s (%.0fx ours)\n",
              entries, redrawOffSlice < contacts.size() ? " (scaled)" : "", off, off / ours, on, on / ours);
  return Verdict{ours, on / ours};
}

}  // namespace

int main(int argc, char** argv) {
  // The one-by-one way while redrawing takes minutes under Wine: it runs on
  // a slice of contacts, which a first argument sets.
  const std::size_t slice =
      std::min<std::size_t>(argc > 1 ? static_cast<std::size_t>(std::atoi(argv[1])) : 500, kContacts);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  const std::vector<Person> all = zentalo::bench::RealisticContacts();
  const std::vector<Person> realistic(all.begin(), all.begin() + static_cast<long>(kContacts));
  const std::vector<Person> full = FullContacts(all);

  // The realistic address book is what the targets are for; the one with
  // every name and number is its upper bound, shown beside it.
  const Verdict target = Measure("realistic", realistic, kContacts, slice);
  const Verdict upper = Measure("every name and number", full, 2000, slice / 5);
  const bool ok = target.ours <= kTargetSeconds && target.ratio >= kTargetRatio && upper.ratio >= kTargetRatio;
  std::printf("realistic: %.3f s, %.1fx (targets %.1f s, %.0fx); every name and number: %.3f s, %.1fx\n",
              target.ours, target.ratio, kTargetSeconds, kTargetRatio, upper.ours, upper.ratio);
  std::printf("%s\n", ok ? "ok" : "TARGET MISSED");
  return ok ? 0 : 1;
}
