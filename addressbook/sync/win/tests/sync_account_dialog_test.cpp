// The Sync Account dialog in this process with a finder, settings and
// password store of the test's own: what it keeps when the password field
// is left empty, and what happens to a Find still running when it closes.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "addressbook/sync/win/sync_account_dialog.h"
#include "common/protocol/address_book_controls.h"
#include "tests/support/unicode_text.h"
#include "tests/support/wait.h"

namespace zentalo::addressbook::sync {
namespace {

using namespace zentalo::testing;

class MapPasswordStore : public PasswordStore {
 public:
  bool Read(const std::string& target, std::string& password) const override {
    const auto found = passwords.find(target);
    if (found == passwords.end()) return false;
    password = found->second;
    return true;
  }
  bool Write(const std::string& target, const std::string&, const std::string& password) override {
    passwords[target] = password;
    return true;
  }
  void Remove(const std::string& target) override { passwords.erase(target); }
  std::map<std::string, std::string> passwords;
};

// Answers `books`; when `holdUntilCancelled`, only once told to stop.
class FakeFinder : public AddressBookFinder {
 public:
  DavStatus Find(const std::string&, const std::string&, const std::string& password,
                 std::vector<FoundAddressBook>& found, const CancelFlag& cancel) override {
    passwordGiven = password;
    started = true;
    if (holdUntilCancelled) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
      while (!cancel && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
      sawCancel = cancel.load();
      ended = true;
      return DavStatus::kCancelled;
    }
    found = books;
    ended = true;
    return DavStatus::kOk;
  }
  std::vector<FoundAddressBook> books;
  bool holdUntilCancelled = false;
  std::string passwordGiven;
  std::atomic<bool> started{false};
  std::atomic<bool> sawCancel{false};
  std::atomic<bool> ended{false};
};

const FoundAddressBook kHome{"https://dav.example.com/ann/home/", "Home"};
const FoundAddressBook kWork{"https://dav.example.com/ann/work/", "Work"};

class SyncAccountDialogTest : public ::testing::Test {
 protected:
  // Runs the dialog while `drive` works it from another thread.
  INT_PTR RunWith(const std::function<void(HWND)>& drive) {
    CSyncAccountDialog dialog(settings, passwords, finder);
    std::thread driver([&] {
      HWND window = nullptr;
      // Shown once WM_INITDIALOG has filled it.
      if (WaitUntil([&] {
            window = FindWindowW(L"#32770", L"Sync Account");
            return window != nullptr && IsWindowVisible(window);
          })) {
        drive(window);
      }
    });
    const INT_PTR result = dialog.Run(nullptr);
    driver.join();
    return result;
  }
  static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
  static void Click(HWND dialog, int id) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(dialog, id)));
  }
  void StoreAnn(const FoundAddressBook& book) {
    SyncAccount account;
    account.server = "dav.example.com";
    account.userName = "ann";
    account.addressBook = book.url;
    account.addressBookName = book.displayName;
    SaveSyncAccount(settings, account);
    passwords.passwords[CredentialTarget(account)] = "stored-pw";
  }

  MemorySettingsStore settings;
  MapPasswordStore passwords;
  FakeFinder finder;
};

TEST_F(SyncAccountDialogTest, EmptyPasswordFieldUsesAndKeepsTheStoredPasswordUnderTheNewBook) {
  StoreAnn(kHome);
  finder.books = {kHome, kWork};
  const INT_PTR result = RunWith([&](HWND dialog) {
    EXPECT_EQ(WindowTextOf(Item(dialog, protocol::kSyncAddressBookId)), "Home");
    Click(dialog, protocol::kSyncFindButtonId);
    EXPECT_TRUE(WaitUntil([&] { return WindowTextOf(Item(dialog, protocol::kSyncStatusId)) == "2 address books found"; }));
    // The stored book is still chosen among those found.
    EXPECT_EQ(WindowTextOf(Item(dialog, protocol::kSyncAddressBookId)), "Home");
    SendMessageW(Item(dialog, protocol::kSyncAddressBookId), CB_SETCURSEL, 1, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(protocol::kSyncAddressBookId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Item(dialog, protocol::kSyncAddressBookId)));
    Click(dialog, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(finder.passwordGiven, "stored-pw");
  EXPECT_EQ(settings.Get("Sync", "AddressBook"), kWork.url);
  SyncAccount now = LoadSyncAccount(settings);
  // One credential, under the account's new name.
  ASSERT_EQ(passwords.passwords.size(), 1u);
  EXPECT_EQ(passwords.passwords[CredentialTarget(now)], "stored-pw");
}

TEST_F(SyncAccountDialogTest, AnotherUserClearsTheBooksFoundAndNeedsAPassword) {
  StoreAnn(kHome);
  const INT_PTR result = RunWith([&](HWND dialog) {
    SetWindowTextOf(Item(dialog, protocol::kSyncUserNameId), "bob");
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(Item(dialog, IDOK)) == FALSE; }));
    EXPECT_EQ(WindowTextOf(Item(dialog, protocol::kSyncAddressBookId)), "");
    // Ann's password is not Bob's.
    Click(dialog, protocol::kSyncFindButtonId);
    EXPECT_TRUE(WaitUntil([&] { return WindowTextOf(Item(dialog, protocol::kSyncStatusId)) == "Enter the password"; }));
    EXPECT_FALSE(finder.started);
    Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(settings.Get("Sync", "UserName"), "ann");
  EXPECT_EQ(passwords.passwords.size(), 1u);
}

// A user or password typed before the server's host: Find says where they
// belong and asks nothing; an e-mail address is the domain to look in.
TEST_F(SyncAccountDialogTest, AServerWithAUserOrPasswordIsRefused) {
  finder.books = {kHome};
  const INT_PTR result = RunWith([&](HWND dialog) {
    for (const char* typed : {"ann:pw@dav.example.com", "https://ann:pw@dav.example.com/dav",
                              "https://ann@dav.example.com/dav"}) {
      SetWindowTextOf(Item(dialog, protocol::kSyncServerId), typed);
      SetWindowTextOf(Item(dialog, protocol::kSyncUserNameId), "ann");
      SetWindowTextOf(Item(dialog, protocol::kSyncPasswordId), "typed-pw");
      Click(dialog, protocol::kSyncFindButtonId);
      EXPECT_TRUE(WaitUntil([&] {
        return WindowTextOf(Item(dialog, protocol::kSyncStatusId)) ==
               "Type the user name and password in their own boxes, not in the server address";
      })) << typed;
      EXPECT_FALSE(finder.started) << typed;
      EXPECT_FALSE(IsWindowEnabled(Item(dialog, IDOK))) << typed;
    }
    SetWindowTextOf(Item(dialog, protocol::kSyncServerId), "ann@example.com");
    Click(dialog, protocol::kSyncFindButtonId);
    EXPECT_TRUE(
        WaitUntil([&] { return WindowTextOf(Item(dialog, protocol::kSyncStatusId)) == "1 address book found"; }));
    EXPECT_TRUE(finder.started);
    Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(settings.KeyCount("Sync"), 0u);
  EXPECT_TRUE(passwords.passwords.empty());
}

TEST_F(SyncAccountDialogTest, ClosingWhileFindRunsCancelsItAndChangesNothing) {
  finder.holdUntilCancelled = true;
  const INT_PTR result = RunWith([&](HWND dialog) {
    SetWindowTextOf(Item(dialog, protocol::kSyncServerId), "dav.example.com");
    SetWindowTextOf(Item(dialog, protocol::kSyncUserNameId), "ann");
    SetWindowTextOf(Item(dialog, protocol::kSyncPasswordId), "typed-pw");
    Click(dialog, protocol::kSyncFindButtonId);
    EXPECT_TRUE(WaitUntil([&] { return finder.started.load(); }));
    EXPECT_EQ(WindowTextOf(Item(dialog, protocol::kSyncStatusId)), "Finding address books...");
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, protocol::kSyncFindButtonId)));
    Click(dialog, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  // The thread is told to stop; its late answer finds no dialog.
  EXPECT_TRUE(WaitUntil([&] { return finder.ended.load(); }));
  EXPECT_TRUE(finder.sawCancel);
  EXPECT_EQ(finder.passwordGiven, "typed-pw");
  EXPECT_EQ(settings.KeyCount("Sync"), 0u);
  EXPECT_TRUE(passwords.passwords.empty());
}

}  // namespace
}  // namespace zentalo::addressbook::sync
