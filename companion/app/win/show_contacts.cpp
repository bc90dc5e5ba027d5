#include "companion/app/win/show_contacts.h"

#include <shellapi.h>

#include "common/win/command_channel.h"
#include "companion/app/address_book_launch.h"
#include "platform/sent_message_wait.h"

namespace zentalo::companion {
namespace {

constexpr DWORD kWaitStepMs = 1000;
constexpr int kMaxWaitSteps = 10;

}  // namespace

HWND ShowAddressBook(const std::string& programFolder, const std::string& userId) {
  HWND book = FindAddressBookWindow();
  if (book == nullptr) {
    const std::string program = programFolder + kAddressBookProgram;
    const std::string parameters = AddressBookParameters(userId);
    ShellExecuteA(nullptr, "open", program.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL);
    // A starting address book logs to us synchronously before it creates its
    // window, so the wait must keep answering sent messages.
    for (int step = 0; step < kMaxWaitSteps && book == nullptr; ++step) {
      platform::WaitAnsweringSentMessages(kWaitStepMs);
      book = FindAddressBookWindow();
    }
    if (book == nullptr) return nullptr;
  }
  ShowWindow(book, SW_SHOWNORMAL);
  // Forward at its own place and size: first topmost, then the top of the
  // z-order, shown each time.
  const UINT keepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW;
  SetWindowPos(book, HWND_TOPMOST, 0, 0, 0, 0, keepPlace);
  SetWindowPos(book, HWND_TOP, 0, 0, 0, 0, keepPlace);
  return book;
}

}  // namespace zentalo::companion
