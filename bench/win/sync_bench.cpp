// Zentalo's own sync under Wine against a Radicale address book that
// bench/win/sync_bench.py filled and judges: it sends one command a line
// on standard input and reads one answer line each.
//   first        a first sync into an empty address book (RunSync and
//                ApplySyncResult over WinHTTP and XmlLite, as the program's),
//                with the process's peak memory and the contacts' own
//   first-saving the same, each batch applied as it comes and the contact
//                file saved at most once a second beside it, as the program
//   quiet        a sync of that address book with nothing changed (also
//                after the script changed a few cards on the server)
//   window       Zentalo.exe itself with the account set and no contacts:
//                the longest a WM_NULL to its window waits during its first sync
//   quit
// The account comes from ZENTALO_RADICALE_USER, ZENTALO_RADICALE_PASSWORD and
// ZENTALO_SYNC_BENCH_BOOK (the address book's URL).
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <iterator>
#include <thread>
#include <vector>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "addressbook/store/tests/diskless_document.h"
#include "addressbook/store/win/contact_file_system_win32.h"
#include "addressbook/sync/apply_sync.h"
#include "addressbook/sync/http_dav_server.h"
#include "addressbook/sync/sync_account.h"
#include "addressbook/sync/sync_engine.h"
#include "addressbook/sync/sync_texts.h"
#include "addressbook/sync/win/sync_saver.h"
#include "addressbook/sync/win/winhttp_transport.h"
#include "addressbook/sync/win/xmllite_parser.h"
#include "common/protocol/address_book_controls.h"
#include "common/protocol/window_names.h"
#include "common/win/command_channel.h"
#include "platform/credentials.h"
#include "platform/text_edge.h"
#include "tests/support/child_process.h"
#include "tests/support/test_files.h"
#include "tests/support/unicode_text.h"

namespace {

using namespace zentalo::addressbook;
using namespace zentalo::addressbook::sync;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string Env(const char* name) {
  wchar_t buffer[2048];
  const DWORD length = GetEnvironmentVariableW(zentalo::platform::Widen(name).c_str(), buffer, 2048);
  return length > 0 && length < 2048 ? zentalo::platform::Narrow(std::wstring_view(buffer, length)) : std::string();
}

// Counts what goes over the wire, by method; sync-collection reports apart.
class CountingTransport final : public HttpTransport {
 public:
  explicit CountingTransport(HttpTransport& inner) : inner_(inner) {}
  TransportOutcome Send(const HttpRequest& request, HttpResponse& response) override {
    ++total;
    ++byMethod[request.method];
    if (request.method == "REPORT" && request.body.find("sync-collection") != std::string::npos) ++syncReports;
    return inner_.Send(request, response);
  }
  std::string Summary() const {
    std::string text;
    for (const auto& [method, count] : byMethod) {
      text += (text.empty() ? "" : ",") + method + ":" + std::to_string(count);
    }
    return text.empty() ? "none" : text;
  }
  int total = 0;
  int syncReports = 0;
  std::map<std::string, int> byMethod;

 private:
  HttpTransport& inner_;
};

class Uids final : public UidSource {
 public:
  std::string NewUid() override { return "bench-new-" + std::to_string(++n_); }

 private:
  int n_ = 0;
};

class NoProgress final : public SyncProgress {
 public:
  void Progress(std::size_t, std::size_t) override {}
};

// The batches applied as they come, on a thread that plays the window's,
// and the contact file saved as the program saves it: at most once a
// second, from a copy of the contacts, written by the sync's own saver
// beside that thread.
class SavingProgress final : public SyncProgress {
 public:
  explicit SavingProgress(AddressDoc& doc) : doc_(doc) { window_ = std::thread([this] { Apply(); }); }
  ~SavingProgress() override { Finish(); }
  void Progress(std::size_t, std::size_t) override {}
  bool TakeBatch(SyncBatch& batch) override {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      waiting_.push_back(std::move(batch));
    }
    wake_.notify_one();
    return true;
  }
  // Every batch applied; the saves asked for so far go on.
  void Finish() {
    {
      const std::lock_guard<std::mutex> hold(lock_);
      ending_ = true;
    }
    wake_.notify_one();
    if (window_.joinable()) window_.join();
  }
  // The sync's last save, and the wait for it.
  void Write() {
    Save();
    saver_.Wait();
  }
  int saves = 0;

 private:
  void Save() {
    std::function<bool(std::string&)> save = doc_.SnapshotSave();
    if (!save || !saver_.Write(std::move(save))) std::printf("saving error=no-save\n");
    ++saves;
  }
  void Apply() {
    std::unique_lock<std::mutex> hold(lock_);
    Clock::time_point last = Clock::now() - std::chrono::seconds(1);
    while (true) {
      wake_.wait(hold, [this] { return ending_ || !waiting_.empty(); });
      if (waiting_.empty()) return;
      std::vector<SyncBatch> batches(std::make_move_iterator(waiting_.begin()),
                                     std::make_move_iterator(waiting_.end()));
      waiting_.clear();
      hold.unlock();
      ApplySyncBatches(doc_, batches.data(), batches.size());
      if (Clock::now() - last >= std::chrono::seconds(1) && !saver_.Busy()) {
        last = Clock::now();
        Save();
      }
      hold.lock();
    }
  }

  AddressDoc& doc_;
  SyncSaver saver_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::deque<SyncBatch> waiting_;
  bool ending_ = false;
  std::thread window_;
};

double PeakMegabytes() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
  return static_cast<double>(counters.PeakPagefileUsage) / (1 << 20);
}

// What the contacts themselves hold: their text and their cards' text.
double ContactMegabytes(const AddressDoc& doc) {
  std::size_t bytes = 0;
  for (const Person& person : doc.contacts()) {
    bytes += person.AllText().size() + sizeof(Person);
    if (person.card() != nullptr) bytes += person.card()->vcard.size() + person.card()->href.size() + 64;
  }
  return static_cast<double>(bytes) / (1 << 20);
}

const char* OutcomeName(SyncOutcome outcome) {
  switch (outcome) {
    case SyncOutcome::kSynced: return "synced";
    case SyncOutcome::kCancelled: return "cancelled";
    case SyncOutcome::kFailed: return "failed";
  }
  return "?";
}

struct Bench {
  std::string user = Env("ZENTALO_RADICALE_USER");
  std::string password = Env("ZENTALO_RADICALE_PASSWORD");
  std::string book = Env("ZENTALO_SYNC_BENCH_BOOK");
  NoFiles files;
  Win32ContactFileSystem diskFiles;
  NoHost host;
  std::unique_ptr<AddressDoc> doc;
  Uids uids;
  NoProgress progress;

  // The hosts that asked for the password, kept across the syncs of the
  // run as the program's HttpDavServerFactory keeps them: only the run's
  // first request goes without the password and gets the 401.
  ChallengeMemory challenges;

  // One whole sync as the program makes it: a new connection, the engine
  // over a copy of the contacts, the result applied to the document.
  void Sync(const char* what, SavingProgress* saving = nullptr) {
    const Clock::time_point start = Clock::now();
    CancelFlag cancel{false};
    WinHttpTransport transport(user, password, &cancel);
    XmlLiteParser parser;
    CountingTransport counting(transport);
    HttpDavServer server(counting, parser, book, &challenges);
    SyncInput input{doc->contacts(), doc->sync(), HeldDeletions::kHold};
    SyncProgress& told = saving != nullptr ? static_cast<SyncProgress&>(*saving) : progress;
    SyncResult result = RunSync(server, input, uids, told, cancel);
    if (saving != nullptr) saving->Finish();
    ApplySyncResult(*doc, result);
    // The sync is over for the user here; the program writes the last file
    // beside the window's thread, timed apart.
    const double ms = Ms(Clock::now() - start);
    if (saving != nullptr) saving->Write();
    const double written = Ms(Clock::now() - start);
    // One word, as every value of the answer line is.
    std::string failure = result.outcome == SyncOutcome::kSynced ? "none" : FailureName(result.failure);
    std::replace(failure.begin(), failure.end(), ' ', '-');
    std::printf("%s ms=%.3f written_ms=%.3f outcome=%s failure=%s contacts=%zu requests=%d sync_reports=%d"
                " methods=%s peak_mb=%.1f contacts_mb=%.1f token=%s\n",
                what, ms, written, OutcomeName(result.outcome),
                failure.c_str(),
                doc->contacts().size(), counting.total,
                counting.syncReports, counting.Summary().c_str(), PeakMegabytes(), ContactMegabytes(*doc),
                doc->sync().syncToken.c_str());
  }

  void First() {
    doc = std::make_unique<AddressDoc>(files, host);
    doc->sync().collection = book;
    Sync("first");
  }

  // Into an empty contact file, which the saves write again.
  void FirstSaving() {
    zentalo::testing::TempFolder folder;
    const std::string path = folder.path() + "Contacts$21.dat";
    std::string empty;
    WriteContactFile({}, SyncState{}, empty);
    zentalo::testing::WriteFileBytes(path, empty);
    doc = std::make_unique<AddressDoc>(diskFiles, host);
    doc->Open(path);
    doc->sync().collection = book;
    SavingProgress saving(*doc);
    Sync("first-saving", &saving);
  }

  void Quiet() {
    if (!doc) First();
    Sync("quiet");
  }

  // Zentalo.exe in a folder of its own with the account saved and the
  // password stored, as the account dialog leaves them; its window pinged
  // from here while the sync it starts with runs.
  void Window() {
    zentalo::testing::TempFolder folder;
    const std::string exe = folder.path() + "Zentalo.exe";
    if (!CopyFileW(zentalo::platform::Widen(zentalo::testing::BinaryFolder() + "Zentalo.exe").c_str(),
                   zentalo::platform::Widen(exe).c_str(), FALSE)) {
      std::printf("window error=copy\n");
      return;
    }
    SyncAccount account;
    account.server = book;
    account.userName = user;
    account.addressBook = book;
    account.addressBookName = "Bench";
    account.intervalMinutes = 0;
    const std::wstring ini = zentalo::platform::Widen(folder.path() + "ZentaloPlugin$21.ini");
    const auto put = [&](const wchar_t* key, const std::string& value) {
      WritePrivateProfileStringW(L"Sync", key, zentalo::platform::Widen(value).c_str(), ini.c_str());
    };
    put(L"Server", account.server);
    put(L"UserName", account.userName);
    put(L"AddressBook", account.addressBook);
    put(L"AddressBookName", account.addressBookName);
    put(L"IntervalMinutes", "0");
    zentalo::platform::CredentialStore credentials;
    const std::string target = CredentialTarget(account);
    if (!credentials.Write(target, user, password)) {
      std::printf("window error=credential\n");
      return;
    }

    // The address book closes itself when no companion is there: a stand-in
    // for the companion's window, as the end-to-end tests use.
    zentalo::testing::ChildProcess companion;
    if (!companion.Start(zentalo::testing::BinaryFolder() + "channel_receiver.exe",
                         "\"" + folder.path() + "received.txt\"")) {
      std::printf("window error=companion\n");
      credentials.Remove(target);
      return;
    }
    for (int i = 0; i < 2000 && zentalo::FindCallStatusWindow() == nullptr; ++i) Sleep(5);

    zentalo::testing::ChildProcess app;
    const Clock::time_point started = Clock::now();
    if (!app.Start(exe, "/release2.01 /userid 21")) {
      std::printf("window error=start\n");
      credentials.Remove(target);
      return;
    }
    HWND frame = nullptr;
    while (frame == nullptr && Clock::now() - started < std::chrono::seconds(60)) {
      frame = FindWindowA(zentalo::protocol::kAddressBookWindowClass, zentalo::protocol::kAddressBookWindowTitle);
      if (frame == nullptr) Sleep(5);
    }
    if (frame == nullptr) {
      std::printf("window error=no-window\n");
      credentials.Remove(target);
      return;
    }
    const Clock::time_point shown = Clock::now();
    HWND status = nullptr;  // made after the frame
    double longest = 0;         // from the window found, its start included
    // From the status bar's first text ("Ready", the window made; the sync
    // began before it) to the sync's end text, the result's apply included.
    double longestSyncing = 0;
    bool ready = false;
    int pings = 0;
    bool syncing = false;
    std::string text;
    std::string seen;  // each status text in turn, for the record
    std::string last;
    const char* ended = "timeout";
    // Each ping waits for the window's thread; between two, the status bar
    // says whether the sync is still going.
    while (Clock::now() - shown < std::chrono::minutes(10)) {
      const bool duringSync = ready;
      const Clock::time_point sent = Clock::now();
      DWORD_PTR answer = 0;
      const LRESULT answered = SendMessageTimeoutW(frame, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer);
      const double waited = Ms(Clock::now() - sent);
      longest = std::max(longest, waited);
      if (duringSync) longestSyncing = std::max(longestSyncing, waited);
      if (answered == 0) {
        ended = IsWindow(frame) ? "no-answer" : "window-gone";
        break;
      }
      ++pings;
      if (status == nullptr) status = GetDlgItem(frame, zentalo::protocol::kStatusBarId);
      text = status != nullptr ? zentalo::testing::WindowTextOf(status) : std::string();
      if (text.rfind("Syncing", 0) == 0) syncing = true;
      ready = ready || !text.empty();
      if (pings == 1 || text.compare(0, 7, last, 0, 7) != 0) seen += "|" + (last = text);
      if (text.rfind("Synced", 0) == 0 || (syncing && text.rfind("Syncing", 0) != 0 && !text.empty())) {
        ended = "sync-ended";
        break;
      }
      Sleep(2);
    }
    const double whole = Ms(Clock::now() - shown);
    std::fprintf(stderr, "sync_bench: status texts %s\n", seen.c_str());
    std::printf("window syncing_ms=%.3f longest_ms=%.3f pings=%d seconds=%.3f ended=%s status=%s\n", longestSyncing,
                longest, pings, whole / 1000.0, ended, text.empty() ? "(none)" : text.c_str());
    PostMessageW(frame, WM_CLOSE, 0, 0);
    if (!app.WaitForExit(30000)) app.Terminate();
    PostMessageW(zentalo::FindCallStatusWindow(), WM_CLOSE, 0, 0);
    if (!companion.WaitForExit(10000)) companion.Terminate();
    credentials.Remove(target);
  }
};

}  // namespace

int main() {
  Bench bench;
  if (bench.book.empty()) {
    std::printf("error set ZENTALO_SYNC_BENCH_BOOK\n");
    return 2;
  }
  std::string line;
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  while (std::getline(std::cin, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line == "first") {
      bench.First();
    } else if (line == "first-saving") {
      bench.FirstSaving();
    } else if (line == "quiet") {
      bench.Quiet();
    } else if (line == "window") {
      bench.Window();
    } else if (line == "quit") {
      break;
    } else {
      std::printf("error unknown command %s\n", line.c_str());
    }
  }
  return 0;
}
