// Zentalo's own sync, as a user sets it up: File > Sync Account..., the
// account typed, Find, an address book chosen, OK; the settings file holds
// the account, the Credential Manager the password and no file of the
// program's folder the password; the dialog shows the account again and
// Remove account forgets it.
#include "tests/e2e/addressbook/book_session.h"
#include "tests/e2e/addressbook/sync_dialog_steps.h"

#include <wincred.h>

#include "tests/support/unicode_text.h"

namespace zentalo::testing {
namespace {

// "secret-пароль"
const std::string kPassword = "secret-\xD0\xBF\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C";
const std::string kWorkBook = "http://127.0.0.1:1/ann/work/";
const std::string kTarget = "Zentalo CardDAV ann at " + kWorkBook;
const std::string kBooks = "Personal=http://127.0.0.1:1/ann/personal/;Work=" + kWorkBook;

bool CredentialStored(std::string& secret) {
  PCREDENTIALW credential = nullptr;
  if (!CredReadW(WideOf(kTarget).c_str(), CRED_TYPE_GENERIC, 0, &credential)) return false;
  secret.assign(reinterpret_cast<const char*>(credential->CredentialBlob), credential->CredentialBlobSize);
  CredFree(credential);
  return true;
}

class SyncAccountE2E : public BookSession {
 protected:
  void SetUp() override {
    BookSession::SetUp();
    CredDeleteW(WideOf(kTarget).c_str(), CRED_TYPE_GENERIC, 0);
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"ZENTALO_TEST_ADDRESS_BOOKS", nullptr);
    CredDeleteW(WideOf(kTarget).c_str(), CRED_TYPE_GENERIC, 0);
    BookSession::TearDown();
  }
  // The address book started with the stand-in finder listing `books`.
  void Start(const std::string& books) {
    SetEnvironmentVariableW(L"ZENTALO_TEST_ADDRESS_BOOKS", books.empty() ? nullptr : WideOf(books).c_str());
    ASSERT_NE(StartAndShow(), nullptr);
  }
  HWND OpenDialog() {
    HWND dialog = sync_dialog::Open(frame);
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
  static bool DialogGone() { return sync_dialog::Gone(); }
  static std::string Text(HWND dialog, int id) { return sync_dialog::Text(dialog, id); }
  static bool Enabled(HWND dialog, int id) { return sync_dialog::Enabled(dialog, id); }
  static void Type(HWND dialog, int id, const std::string& text) { sync_dialog::Type(dialog, id, text); }
  static void Click(HWND dialog, int id) { sync_dialog::Click(dialog, id); }
  static std::string NextBook(HWND dialog) { return sync_dialog::NextBook(dialog); }
  std::string Setting(const char* key) const {
    wchar_t value[512] = {};
    GetPrivateProfileStringW(L"Sync", WideOf(key).c_str(), L"(missing)", value, 512, WideOf(settingsFile).c_str());
    return Utf8Of(value);
  }
};

TEST_F(SyncAccountE2E, AccountKeptWithoutItsPasswordInAnyFileAndRemoved) {
  Start(kBooks);
  HWND dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  // A new account: nothing to keep or remove, nothing to confirm yet.
  EXPECT_EQ(Text(dialog, protocol::kSyncServerId), "");
  EXPECT_EQ(Text(dialog, protocol::kSyncPasswordNoteId), "");
  EXPECT_FALSE(Enabled(dialog, protocol::kSyncRemoveButtonId));
  EXPECT_FALSE(Enabled(dialog, protocol::kSyncFindButtonId));
  EXPECT_FALSE(Enabled(dialog, IDOK));

  Type(dialog, protocol::kSyncServerId, "http://127.0.0.1:1");
  Type(dialog, protocol::kSyncUserNameId, "ann");
  Type(dialog, protocol::kSyncPasswordId, kPassword);
  ASSERT_TRUE(WaitUntil([&] { return Text(dialog, protocol::kSyncUserNameId) == "ann"; }));
  EXPECT_EQ(Text(dialog, protocol::kSyncServerId), "http://127.0.0.1:1");
  ASSERT_TRUE(WaitUntil([&] { return Enabled(dialog, protocol::kSyncFindButtonId); }));
  Click(dialog, protocol::kSyncFindButtonId);
  ASSERT_TRUE(WaitUntil([&] { return Text(dialog, protocol::kSyncStatusId) == "2 address books found"; }))
      << Text(dialog, protocol::kSyncStatusId);
  // Two to choose from: none is chosen for the user, so OK waits.
  EXPECT_FALSE(Enabled(dialog, IDOK));
  EXPECT_EQ(NextBook(dialog), "Personal");
  EXPECT_EQ(NextBook(dialog), "Work");
  ASSERT_TRUE(WaitUntil([&] { return Enabled(dialog, IDOK); }));
  Click(dialog, IDOK);
  ASSERT_TRUE(DialogGone());

  EXPECT_EQ(Setting("Server"), "http://127.0.0.1:1");
  EXPECT_EQ(Setting("UserName"), "ann");
  EXPECT_EQ(Setting("AddressBook"), kWorkBook);
  EXPECT_EQ(Setting("AddressBookName"), "Work");
  std::string secret;
  ASSERT_TRUE(CredentialStored(secret));
  EXPECT_EQ(secret, kPassword);
  // The new account syncs at once; nothing answers on that port.
  EXPECT_TRUE(WaitUntil([&] { return WindowTextOf(GetDlgItem(frame, protocol::kStatusBarId)) == "Server not reachable"; }))
      << WindowTextOf(GetDlgItem(frame, protocol::kStatusBarId));

  // Neither form of the password in any file of the program's folder: the
  // settings, the contacts, the companion's record of what it was sent.
  const std::string utf16 = sync_dialog::Utf16Bytes(kPassword);
  std::vector<std::string> files;
  sync_dialog::CollectFiles(temp.path(), files);
  EXPECT_GE(files.size(), 3u);
  for (const std::string& file : files) {
    const std::string bytes = ReadFileBytes(file);
    EXPECT_EQ(bytes.find(kPassword), std::string::npos) << file;
    EXPECT_EQ(bytes.find(utf16), std::string::npos) << file;
    EXPECT_EQ(bytes.find("secret-"), std::string::npos) << file;
  }

  // Opened again: the account as kept, the password field empty.
  dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(dialog, protocol::kSyncServerId), "http://127.0.0.1:1");
  EXPECT_EQ(Text(dialog, protocol::kSyncUserNameId), "ann");
  EXPECT_EQ(Text(dialog, protocol::kSyncAddressBookId), "Work");
  EXPECT_EQ(SendMessageW(GetDlgItem(dialog, protocol::kSyncPasswordId), WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_EQ(Text(dialog, protocol::kSyncPasswordNoteId), "Leave the password empty to keep the stored one.");
  EXPECT_TRUE(Enabled(dialog, IDOK));
  ASSERT_TRUE(Enabled(dialog, protocol::kSyncRemoveButtonId));

  // Remove account, answered No: nothing changes.
  Click(dialog, protocol::kSyncRemoveButtonId);
  Answer(IDNO);
  EXPECT_EQ(Setting("AddressBook"), kWorkBook);
  ASSERT_TRUE(CredentialStored(secret));
  // And Yes: both forgotten, the dialog closed.
  Click(dialog, protocol::kSyncRemoveButtonId);
  Answer(IDYES);
  ASSERT_TRUE(DialogGone());
  for (const char* key : {"Server", "UserName", "AddressBook", "AddressBookName"}) EXPECT_EQ(Setting(key), "") << key;
  EXPECT_FALSE(CredentialStored(secret));

  dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(dialog, protocol::kSyncServerId), "");
  EXPECT_EQ(Text(dialog, protocol::kSyncUserNameId), "");
  EXPECT_EQ(Text(dialog, protocol::kSyncAddressBookId), "");
  EXPECT_FALSE(Enabled(dialog, protocol::kSyncRemoveButtonId));
  Click(dialog, IDCANCEL);
  ASSERT_TRUE(DialogGone());
  Close();
}

// A password typed into the server's address: Find refuses it and says
// where it belongs; typed again without it, the account is kept with the
// server as typed and the password in the Credential Manager alone.
TEST_F(SyncAccountE2E, AServerTypedWithItsPasswordIsRefusedAndNeverKept) {
  Start(kBooks);
  HWND dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  Type(dialog, protocol::kSyncServerId, "http://ann:" + kPassword + "@127.0.0.1:1");
  Type(dialog, protocol::kSyncUserNameId, "ann");
  Type(dialog, protocol::kSyncPasswordId, kPassword);
  ASSERT_TRUE(WaitUntil([&] { return Text(dialog, protocol::kSyncUserNameId) == "ann"; }));
  ASSERT_TRUE(WaitUntil([&] { return Enabled(dialog, protocol::kSyncFindButtonId); }));
  Click(dialog, protocol::kSyncFindButtonId);
  EXPECT_TRUE(WaitUntil([&] {
    return Text(dialog, protocol::kSyncStatusId) ==
           "Type the user name and password in their own boxes, not in the server address";
  })) << Text(dialog, protocol::kSyncStatusId);
  EXPECT_EQ(Text(dialog, protocol::kSyncAddressBookId), "");
  EXPECT_FALSE(Enabled(dialog, IDOK));

  // The whole server text selected and typed over, as a user corrects it.
  PostMessageW(GetDlgItem(dialog, protocol::kSyncServerId), EM_SETSEL, 0, -1);
  Type(dialog, protocol::kSyncServerId, "http://127.0.0.1:1");
  ASSERT_TRUE(WaitUntil([&] { return Text(dialog, protocol::kSyncServerId) == "http://127.0.0.1:1"; }))
      << Text(dialog, protocol::kSyncServerId);
  Click(dialog, protocol::kSyncFindButtonId);
  ASSERT_TRUE(WaitUntil([&] { return Text(dialog, protocol::kSyncStatusId) == "2 address books found"; }))
      << Text(dialog, protocol::kSyncStatusId);
  EXPECT_EQ(NextBook(dialog), "Personal");
  EXPECT_EQ(NextBook(dialog), "Work");
  ASSERT_TRUE(WaitUntil([&] { return Enabled(dialog, IDOK); }));
  Click(dialog, IDOK);
  ASSERT_TRUE(DialogGone());
  EXPECT_EQ(Setting("Server"), "http://127.0.0.1:1");
  EXPECT_EQ(Setting("AddressBook"), kWorkBook);
  std::string secret;
  ASSERT_TRUE(CredentialStored(secret));
  EXPECT_EQ(secret, kPassword);
  EXPECT_TRUE(sync_dialog::FilesHolding(temp.path(), kPassword).empty());
  EXPECT_TRUE(sync_dialog::FilesHolding(temp.path(), "secret-").empty());
  Close();
}

TEST_F(SyncAccountE2E, UnreachableServerLeavesNothingToConfirm) {
  Start("");
  HWND dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  Type(dialog, protocol::kSyncServerId, "http://127.0.0.1:1");
  Type(dialog, protocol::kSyncUserNameId, "ann");
  // Find without a password asks for one first.
  ASSERT_TRUE(WaitUntil([&] { return Enabled(dialog, protocol::kSyncFindButtonId); }));
  Click(dialog, protocol::kSyncFindButtonId);
  EXPECT_TRUE(WaitUntil([&] { return Text(dialog, protocol::kSyncStatusId) == "Enter the password"; }));
  Type(dialog, protocol::kSyncPasswordId, kPassword);
  Click(dialog, protocol::kSyncFindButtonId);
  EXPECT_TRUE(WaitUntil([&] { return Text(dialog, protocol::kSyncStatusId) == "Server not reachable"; }))
      << Text(dialog, protocol::kSyncStatusId);
  EXPECT_TRUE(Enabled(dialog, protocol::kSyncFindButtonId));
  EXPECT_FALSE(Enabled(dialog, IDOK));
  Click(dialog, IDCANCEL);
  ASSERT_TRUE(DialogGone());
  EXPECT_EQ(Setting("Server"), "(missing)");
  std::string secret;
  EXPECT_FALSE(CredentialStored(secret));
  Close();
}

}  // namespace
}  // namespace zentalo::testing
