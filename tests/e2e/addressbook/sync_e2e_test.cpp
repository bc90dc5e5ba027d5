// Zentalo's own sync end to end, as a user meets it: the account set in
// File > Sync Account... with a real Find against a real Radicale, then the
// contacts coming and going both ways while a second client stands for the
// phone. What the user sees is read as a screen reader would (the status
// bar, the list's wide texts, the contact sheet); what the server holds is
// read as the phone reads it. The ctest entry runs this program inside
// tests/support/with-carddav-servers, which starts Radicale on 127.0.0.1.
#include "tests/e2e/addressbook/book_session.h"
#include "tests/e2e/addressbook/sync_dialog_steps.h"

#include <wincred.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>

#include "addressbook/sync/carddav_protocol.h"
#include "addressbook/sync/dav_names.h"
#include "addressbook/sync/dav_url.h"
#include "addressbook/sync/http_dav_server.h"
#include "addressbook/sync/win/winhttp_transport.h"
#include "addressbook/sync/win/xmllite_parser.h"
#include "tests/support/unicode_text.h"

namespace zentalo::testing {
namespace {

namespace dav = addressbook::sync::dav;
using addressbook::sync::DavStatus;
using addressbook::sync::HttpDavServer;
using addressbook::sync::HttpResponse;
using addressbook::sync::MultigetResult;
using addressbook::sync::TransportOutcome;
using addressbook::sync::WinHttpTransport;
using addressbook::sync::XmlLiteParser;

// A sync against Radicale on this machine takes about a second; the
// deadline leaves room for a slow Wine.
constexpr std::chrono::milliseconds kSyncWait = std::chrono::seconds(30);

// A whole 1x1 GIF: the server may decode and encode it again, so it must be
// valid base64; long enough that a server folds its line.
const char kPhotoData[] = "R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7";
const std::string kPhoto = std::string("PHOTO;ENCODING=b;TYPE=GIF:") + kPhotoData + "\r\n";
const char kBirthday[] = "BDAY:1980-04-01\r\n";

// The list's columns (by id): last and first name, home mobile.
constexpr int kLastNameColumn = 1;
constexpr int kFirstNameColumn = 2;
constexpr int kHomeMobileColumn = 13;

std::string Env(const wchar_t* name) {
  wchar_t buffer[1024];
  const DWORD length = GetEnvironmentVariableW(name, buffer, 1024);
  return length > 0 && length < 1024 ? Utf8Of(std::wstring(buffer, length)) : std::string();
}

std::string Card(const std::string& uid, const std::string& body) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\n" + body + "END:VCARD\r\n";
}
std::string DmitryCard() {
  return Card("dmitry", "FN:Дмитрий Иванов\r\nN:Иванов;Дмитрий;;;\r\nTEL;TYPE=CELL:+7 495 123 45 67\r\n");
}
std::string AnnCard(const std::string& mobile) {
  return Card("ann", "FN:Ann Lee\r\nN:Lee;Ann;;;\r\nTEL;TYPE=CELL:" + mobile + "\r\n" + kPhoto + kBirthday);
}
std::string BobCard(const std::string& mobile) {
  return Card("bob", "FN:Bob Stone\r\nN:Stone;Bob;;;\r\nitem1.TEL:" + mobile + "\r\nitem1.X-ABLabel:_$!<Mobile>!$_\r\n");
}

// The card's logical line for `property` (folded lines joined), or "".
std::string CardLine(std::string vcard, const std::string& property) {
  for (const char* fold : {"\r\n ", "\r\n\t"}) {
    for (std::size_t at; (at = vcard.find(fold)) != std::string::npos;) vcard.erase(at, 3);
  }
  std::size_t begin = 0;
  while (begin < vcard.size()) {
    std::size_t end = vcard.find("\r\n", begin);
    if (end == std::string::npos) end = vcard.size();
    const std::string line = vcard.substr(begin, end - begin);
    if (line.size() > property.size() && _strnicmp(line.c_str(), property.c_str(), property.size()) == 0 &&
        (line[property.size()] == ';' || line[property.size()] == ':')) {
      return line;
    }
    begin = end + 2;
  }
  return std::string();
}

// The phone: a second CardDAV client on the same address book.
class Phone {
 public:
  Phone(const std::string& bookUrl, const std::string& user, const std::string& password)
      : transport_(user, password, nullptr), dav_(transport_, parser_, bookUrl), bookUrl_(bookUrl) {}

  bool MakeBook(const std::string& displayName) {
    HttpResponse made;
    // The phone's own request, its password sent at once.
    return transport_.Send({dav::kMethodMkcol, bookUrl_, {{dav::kHeaderContentType, dav::kXmlContent}},
                            addressbook::sync::MakeAddressBookBody(displayName), true},
                           made) == TransportOutcome::kOk &&
           made.status == 201;
  }
  // A new card, or over the one the server has.
  void Put(const std::string& uid, const std::string& vcard) {
    MultigetResult got;
    ASSERT_EQ(dav_.Multiget({Href(uid)}, got), DavStatus::kOk);
    std::string etag;
    if (got.cards.empty()) {
      ASSERT_EQ(dav_.Create(Href(uid), vcard, etag), DavStatus::kOk);
    } else {
      ASSERT_EQ(dav_.Update(Href(uid), got.cards[0].etag, vcard, etag), DavStatus::kOk);
    }
  }
  // The card as the server holds it; "" when it has none, "(failed)" when
  // the server did not answer.
  std::string Read(const std::string& uid) {
    MultigetResult got;
    if (dav_.Multiget({Href(uid)}, got) != DavStatus::kOk) return "(failed)";
    return got.cards.empty() ? std::string() : got.cards[0].vcard;
  }
  // How many cards the server has.
  std::size_t Count() {
    std::vector<addressbook::sync::CardRef> cards;
    return dav_.ListCards(cards) == DavStatus::kOk ? cards.size() : 0;
  }
  void Remove(const std::string& uid) {
    MultigetResult got;
    ASSERT_EQ(dav_.Multiget({Href(uid)}, got), DavStatus::kOk);
    ASSERT_EQ(got.cards.size(), 1u);
    ASSERT_EQ(dav_.Remove(Href(uid), got.cards[0].etag), DavStatus::kOk);
  }

 private:
  std::string Href(const std::string& uid) const {
    return addressbook::sync::ParseUrl(bookUrl_)->path + uid + ".vcf";
  }

  XmlLiteParser parser_;
  WinHttpTransport transport_;
  HttpDavServer dav_;
  std::string bookUrl_;
};

class SyncE2E : public BookSession {
 protected:
  void SetUp() override {
    server = Env(L"ZENTALO_RADICALE_URL");
    user = Env(L"ZENTALO_RADICALE_USER");
    password = Env(L"ZENTALO_RADICALE_PASSWORD");
    if (server.empty() || user.empty() || password.empty()) {
      GTEST_SKIP() << "run inside tests/support/with-carddav-servers";
    }
    BookSession::SetUp();
    // Find asks the server itself: no stand-in list of address books.
    SetEnvironmentVariableW(L"ZENTALO_TEST_ADDRESS_BOOKS", nullptr);
    ForgetCredentials();
  }
  void TearDown() override {
    if (server.empty()) return;
    ForgetCredentials();
    BookSession::TearDown();
  }
  // Each test has an address book of its own on the one server.
  std::string BookUrl(const std::string& name) const { return server + "/" + user + "/" + name + "/"; }
  std::string Target(const std::string& name) const { return "Zentalo CardDAV " + user + " at " + BookUrl(name); }
  void ForgetCredentials() {
    for (const char* name : {"phone-sync", "phone-conflict", "phone-killed"}) {
      CredDeleteW(WideOf(Target(name)).c_str(), CRED_TYPE_GENERIC, 0);
    }
  }
  std::string Setting(const char* key) const {
    wchar_t value[1024] = {};
    GetPrivateProfileStringW(L"Sync", WideOf(key).c_str(), L"(missing)", value, 1024, WideOf(settingsFile).c_str());
    return Utf8Of(value);
  }
  std::string Status() const { return WindowTextOf(GetDlgItem(frame, protocol::kStatusBarId)); }
  static bool IsSyncedText(const std::string& text) {
    // "Synced HH:MM"
    const auto digit = [&](std::size_t at) { return std::isdigit(static_cast<unsigned char>(text[at])) != 0; };
    return text.size() == 12 && text.compare(0, 7, "Synced ") == 0 && digit(7) && digit(8) && text[9] == ':' &&
           digit(10) && digit(11);
  }

  // The account typed into the dialog, Find, the address book `bookName`
  // chosen from what the server lists, OK.
  void SetAccount(const std::string& bookName) {
    HWND dialog = sync_dialog::Open(frame);
    ASSERT_NE(dialog, nullptr);
    sync_dialog::Type(dialog, protocol::kSyncServerId, server);
    sync_dialog::Type(dialog, protocol::kSyncUserNameId, user);
    sync_dialog::Type(dialog, protocol::kSyncPasswordId, password);
    ASSERT_TRUE(WaitUntil([&] { return sync_dialog::Text(dialog, protocol::kSyncUserNameId) == user; }));
    ASSERT_EQ(sync_dialog::Text(dialog, protocol::kSyncServerId), server);
    ASSERT_TRUE(WaitUntil([&] { return sync_dialog::Enabled(dialog, protocol::kSyncFindButtonId); }));
    sync_dialog::Click(dialog, protocol::kSyncFindButtonId);
    ASSERT_TRUE(WaitUntil(
        [&] {
          const std::string status = sync_dialog::Text(dialog, protocol::kSyncStatusId);
          return status.find("found") != std::string::npos && status.find("No ") != 0;
        },
        kSyncWait))
        << sync_dialog::Text(dialog, protocol::kSyncStatusId);
    ASSERT_TRUE(sync_dialog::ChooseBook(dialog, bookName)) << sync_dialog::Text(dialog, protocol::kSyncAddressBookId);
    ASSERT_TRUE(WaitUntil([&] { return sync_dialog::Enabled(dialog, IDOK); }));
    sync_dialog::Click(dialog, IDOK);
    ASSERT_TRUE(sync_dialog::Gone());
  }

  // "First Last" of every row, sorted.
  static std::vector<std::string> Names(const RemoteListView& view) {
    std::vector<std::string> names;
    for (int row = 0; row < view.RowCount(); ++row) {
      names.push_back(view.CellText(row, kFirstNameColumn) + " " + view.CellText(row, kLastNameColumn));
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static int RowOf(const RemoteListView& view, const std::string& lastName) {
    for (int row = 0; row < view.RowCount(); ++row) {
      if (view.CellText(row, kLastNameColumn) == lastName) return row;
    }
    return -1;
  }
  static std::string Mobile(const RemoteListView& view, const std::string& lastName) {
    const int row = RowOf(view, lastName);
    return row < 0 ? "(no row)" : view.CellText(row, kHomeMobileColumn);
  }
  // The contact opened in its sheet, its home mobile changed, OK.
  void EditMobile(const RemoteListView& view, const std::string& lastName, const char* mobile) {
    const int row = RowOf(view, lastName);
    ASSERT_GE(row, 0) << lastName;
    view.Select(row);
    Command(ID_CONTACT_EDIT);
    HWND sheet = WaitForSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(Text(sheet, 0, IDC_LAST_NAME), lastName);
    Type(sheet, 1, IDC_HOME_MOBILE, mobile);
    SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    ASSERT_TRUE(SheetGone());
    ASSERT_TRUE(WaitUntil([&] { return Mobile(view, lastName) == mobile; }));
  }
  void SyncNow() { Command(protocol::kSyncNowCommandId); }

  std::string server;
  std::string user;
  std::string password;
};

TEST_F(SyncE2E, ThePhonesContactsArriveAndChangesAndDeletionsGoBothWays) {
  Phone phone(BookUrl("phone-sync"), user, password);
  ASSERT_TRUE(phone.MakeBook("Phone"));
  phone.Put("dmitry", DmitryCard());
  phone.Put("ann", AnnCard("555-0100"));
  phone.Put("bob", BobCard("555-0200"));
  // What the photo and birthday look like as the server keeps them.
  const std::string photoLine = CardLine(phone.Read("ann"), "PHOTO");
  const std::string birthdayLine = CardLine(phone.Read("ann"), "BDAY");
  ASSERT_NE(photoLine.find(kPhotoData), std::string::npos) << photoLine;
  ASSERT_NE(birthdayLine.find("1980"), std::string::npos) << birthdayLine;

  HWND list = StartAndShow();
  ASSERT_NE(list, nullptr);
  RemoteListView view(list);
  ASSERT_TRUE(view.ok());
  EXPECT_EQ(view.RowCount(), 0);
  SetAccount("Phone");
  EXPECT_EQ(Setting("Server"), server);
  EXPECT_EQ(Setting("AddressBook"), BookUrl("phone-sync"));

  // The first sync runs by itself and brings the three cards.
  const std::vector<std::string> three{"Ann Lee", "Bob Stone", "Дмитрий Иванов"};
  ASSERT_TRUE(WaitUntil([&] { return IsSyncedText(Status()) && Names(view) == three; }, kSyncWait))
      << Status() << " " << view.RowCount();
  EXPECT_EQ(Mobile(view, "Stone"), "555-0200");
  EXPECT_EQ(Mobile(view, "Иванов"), "+7 495 123 45 67");

  // An edit here reaches the server on Sync Now; what the sheet has no
  // field for stays on the card as it was.
  EditMobile(view, "Lee", "555-0199");
  SyncNow();
  std::string ann;
  ASSERT_TRUE(WaitUntil([&] { return CardLine(ann = phone.Read("ann"), "TEL").find("555-0199") != std::string::npos; },
                        kSyncWait))
      << ann;
  EXPECT_EQ(CardLine(ann, "PHOTO"), photoLine) << ann;
  EXPECT_EQ(CardLine(ann, "BDAY"), birthdayLine) << ann;
  EXPECT_EQ(CardLine(ann, "FN"), "FN:Ann Lee") << ann;

  // An edit on the phone arrives on Sync Now.
  phone.Put("bob", BobCard("555-0222"));
  SyncNow();
  ASSERT_TRUE(WaitUntil([&] { return Mobile(view, "Stone") == "555-0222"; }, kSyncWait)) << Mobile(view, "Stone");
  EXPECT_EQ(Names(view), three);

  // A deletion on the phone removes the contact here.
  phone.Remove("bob");
  SyncNow();
  const std::vector<std::string> two{"Ann Lee", "Дмитрий Иванов"};
  ASSERT_TRUE(WaitUntil([&] { return Names(view) == two; }, kSyncWait)) << view.RowCount();

  // A deletion here (File > Delete, Yes) removes the card on the server,
  // with no Sync Now: a sync follows a local change by itself.
  const int dmitry = RowOf(view, "Иванов");
  ASSERT_GE(dmitry, 0);
  view.Select(dmitry);
  Command(ID_CONTACT_DELETE);
  Answer(IDYES);
  ASSERT_TRUE(WaitUntil([&] { return Names(view) == std::vector<std::string>{"Ann Lee"}; }));
  ASSERT_TRUE(WaitUntil([&] { return phone.Read("dmitry").empty(); }, kSyncWait));
  EXPECT_FALSE(phone.Read("ann").empty());
  EXPECT_TRUE(WaitUntil([&] { return IsSyncedText(Status()); }, kSyncWait)) << Status();
  Close();

  // The password is in no file of the program's folder (the settings, the
  // contacts, the companion's record of what it was sent) nor in the
  // companion's log.
  std::vector<std::string> files;
  sync_dialog::CollectFiles(temp.path(), files);
  EXPECT_GE(files.size(), 3u);
  EXPECT_NE(ReadFileBytes(contactFile).find("Ann"), std::string::npos);
  EXPECT_EQ(sync_dialog::FilesHolding(temp.path(), password), std::vector<std::string>{});
  for (const std::string& text : Received()) EXPECT_EQ(text.find(password), std::string::npos) << text;
}

TEST_F(SyncE2E, BothSidesChangingOneFieldKeepsBothValues) {
  Phone phone(BookUrl("phone-conflict"), user, password);
  ASSERT_TRUE(phone.MakeBook("Phone conflict"));
  phone.Put("ann", AnnCard("555-0100"));
  const std::string photoLine = CardLine(phone.Read("ann"), "PHOTO");
  ASSERT_NE(photoLine.find(kPhotoData), std::string::npos) << photoLine;

  HWND list = StartAndShow();
  ASSERT_NE(list, nullptr);
  RemoteListView view(list);
  ASSERT_TRUE(view.ok());
  SetAccount("Phone conflict");
  ASSERT_TRUE(WaitUntil([&] { return IsSyncedText(Status()) && Mobile(view, "Lee") == "555-0100"; }, kSyncWait))
      << Status() << " " << view.RowCount();

  // The phone changes the number, then the user here, before any sync.
  phone.Put("ann", AnnCard("555-0300"));
  EditMobile(view, "Lee", "555-0400");
  SyncNow();

  // The server's number in the field, the one typed here in the notes.
  ASSERT_TRUE(WaitUntil([&] { return Mobile(view, "Lee") == "555-0300"; }, kSyncWait)) << Mobile(view, "Lee");
  view.Select(RowOf(view, "Lee"));
  Command(ID_CONTACT_EDIT);
  HWND sheet = WaitForSheet();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(Text(sheet, 0, IDC_NOTES), "Home Mobile: 555-0400");
  EXPECT_EQ(Text(sheet, 1, IDC_HOME_MOBILE), "555-0300");
  SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
  ASSERT_TRUE(SheetGone());

  // And the phone gets both, the photo untouched.
  std::string ann;
  EXPECT_TRUE(WaitUntil([&] { return CardLine(ann = phone.Read("ann"), "NOTE").find("555-0400") != std::string::npos; },
                        kSyncWait))
      << ann;
  EXPECT_NE(CardLine(ann, "TEL").find("555-0300"), std::string::npos) << ann;
  EXPECT_EQ(CardLine(ann, "PHOTO"), photoLine) << ann;
  Close();
  EXPECT_EQ(sync_dialog::FilesHolding(temp.path(), password), std::vector<std::string>{});
}

// The program killed while its first sync runs: the next start neither
// doubles nor loses a contact on either side.
TEST_F(SyncE2E, AProgramKilledDuringItsFirstSyncLeavesNothingDoubledOrLost) {
  Phone phone(BookUrl("phone-killed"), user, password);
  ASSERT_TRUE(phone.MakeBook("Phone killed"));
  constexpr int kThere = 150;
  constexpr int kHere = 150;
  for (int i = 0; i < kThere; ++i) {
    const std::string n = std::to_string(1000 + i).substr(1);
    phone.Put("p" + n, Card("p" + n, "FN:There " + n + "\r\nN:" + n + ";There;;;\r\n"));
  }
  std::vector<Person> mine;
  for (int i = 0; i < kHere; ++i) {
    const std::string n = std::to_string(1000 + i).substr(1);
    mine.push_back(Contact("Here", "", n.c_str()));
  }
  WriteContacts(mine);

  ASSERT_NE(StartAndShow(), nullptr);
  SetAccount("Phone killed");
  // Killed once a save in the middle of the sync has reached the disk (or,
  // on a quick machine, whenever the sync is through).
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::vector<Person> contacts;
        addressbook::SyncState state;
        ReadContactFile(ReadFileBytes(contactFile), contacts, state);
        return std::any_of(contacts.begin(), contacts.end(), [](const Person& p) { return p.card() != nullptr; }) ||
               IsSyncedText(Status());
      },
      kSyncWait));
  book.Terminate();
  ASSERT_TRUE(book.WaitForExit(10000));
  {
    std::vector<Person> contacts;
    addressbook::SyncState state;
    ReadContactFile(ReadFileBytes(contactFile), contacts, state);
    std::printf("killed with %d of %zu contacts saved with their cards, %zu cards on the server\n",
                static_cast<int>(std::count_if(contacts.begin(), contacts.end(),
                                               [](const Person& p) { return p.card() != nullptr; })),
                contacts.size(), phone.Count());
  }

  HWND list = StartAndShow();
  ASSERT_NE(list, nullptr);
  RemoteListView view(list);
  ASSERT_TRUE(view.ok());
  SyncNow();
  ASSERT_TRUE(WaitUntil([&] { return IsSyncedText(Status()) && view.RowCount() == kThere + kHere; }, kSyncWait))
      << Status() << " " << view.RowCount();
  std::vector<std::string> names = Names(view);
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  EXPECT_EQ(phone.Count(), static_cast<std::size_t>(kThere + kHere));
  Close();
  std::vector<Person> contacts;
  addressbook::SyncState state;
  ReadContactFile(ReadFileBytes(contactFile), contacts, state);
  EXPECT_EQ(contacts.size(), static_cast<std::size_t>(kThere + kHere));
  for (const Person& person : contacts) EXPECT_NE(person.card(), nullptr) << person[Person::LastName];
}

}  // namespace
}  // namespace zentalo::testing
