#include "companion/app/win/show_contacts.h"

#include <shellapi.h>

#include <utility>

#include "common/win/command_channel.h"
#include "companion/app/address_book_launch.h"

namespace zentalo::companion {
namespace {

constexpr DWORD kWaitStepMs = 1000;
constexpr int kMaxWaitSteps = 10;

void BringForward(HWND book) {
  ShowWindow(book, SW_SHOWNORMAL);
  // Forward at its own place and size: first topmost, then the top of the
  // z-order, shown each time.
  const UINT keepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW;
  SetWindowPos(book, HWND_TOPMOST, 0, 0, 0, 0, keepPlace);
  SetWindowPos(book, HWND_TOP, 0, 0, 0, 0, keepPlace);
}

}  // namespace

AddressBookOpener::AddressBookOpener(std::string programFolder, platform::MessageLoopWaits& waits,
                                     Companion companion)
    : programFolder_(std::move(programFolder)), waits_(waits), companion_(std::move(companion)) {}

void AddressBookOpener::Open() {
  if (busy_) {
    ++queued_;
    return;
  }
  busy_ = true;
  bool carryOut = true;  // the first request was decided on by its caller
  for (;;) {
    if (carryOut) {
      if (!ShowOrStart()) break;
      companion_.requestDone();
    }
    if (queued_ == 0) break;
    --queued_;
    carryOut = companion_.ready();
  }
  queued_ = 0;
  busy_ = false;
}

bool AddressBookOpener::ShowOrStart() {
  HWND book = FindAddressBookWindow();
  if (book == nullptr) {
    const std::string program = programFolder_ + kAddressBookProgram;
    const std::string parameters = AddressBookParameters(companion_.userId());
    ShellExecuteA(nullptr, "open", program.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL);
    // The loop keeps running: a starting address book logs to us
    // synchronously before it creates its window.
    for (int step = 0; step < kMaxWaitSteps && book == nullptr; ++step) {
      if (!waits_.Pause(kWaitStepMs)) return false;
      book = FindAddressBookWindow();
    }
    if (book == nullptr) return true;
  }
  BringForward(book);
  return true;
}

}  // namespace zentalo::companion
