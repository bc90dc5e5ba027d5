#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "addressbook/store/tests/diskless_document.h"
#include "addressbook/sync/apply_sync.h"
#include "addressbook/sync/card_fields.h"
#include "addressbook/sync/carddav_protocol.h"
#include "addressbook/sync/dav_names.h"
#include "addressbook/sync/dav_url.h"
#include "addressbook/sync/http_dav_server.h"
#include "addressbook/sync/sync_engine.h"
#include "addressbook/sync/win/http_sync_services.h"
#include "addressbook/sync/win/winhttp_transport.h"
#include "addressbook/sync/win/xmllite_parser.h"
#include "platform/environment.h"

// The whole sync (engine, WinHTTP, XmlLite) between an address book and
// real Radicale and Xandikos servers, with a second client standing for
// the phone. The wrapper tests/support/with-carddav-servers starts them.
namespace {

using namespace zentalo::addressbook;
using namespace zentalo::addressbook::sync;

std::string Env(const char* name) { return zentalo::platform::EnvironmentVariable(name); }

struct Server {
  const char* name;
  std::string url;  // the address book this test makes
  std::string user;
  std::string password;
};

std::vector<Server> Servers() {
  std::vector<Server> servers;
  const std::string radicale = Env("ZENTALO_RADICALE_URL");
  const std::string xandikos = Env("ZENTALO_XANDIKOS_URL");
  if (radicale.empty() || xandikos.empty()) return servers;
  servers.push_back(Server{"Radicale", radicale + "/ann/phone-sync/", Env("ZENTALO_RADICALE_USER"),
                           Env("ZENTALO_RADICALE_PASSWORD")});
  servers.push_back(Server{"Xandikos", xandikos + "/user/contacts/phone-sync/", "", ""});
  return servers;
}

const char kPhoto[] = "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQEASABI\r\n";
const char kBirthday[] = "BDAY:1980-04-01\r\n";

std::string Card(const std::string& uid, const std::string& body) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\n" + body + "END:VCARD\r\n";
}

class Uids : public UidSource {
 public:
  std::string NewUid() override { return "zentalo-new-" + std::to_string(++n_); }

 private:
  int n_ = 0;
};

class NoProgress : public SyncProgress {
 public:
  void Progress(std::size_t, std::size_t) override {}
};

// One server's address book, the PC's document and the phone.
class Rig {
 public:
  explicit Rig(const Server& server)
      : server_(server),
        phoneTransport_(server.user, server.password, nullptr),
        phone_(phoneTransport_, parser_, server.url) {
    doc_.sync().collection = server.url;
    account_.server = server.url;
    account_.userName = server.user;
    account_.addressBook = server.url;
  }

  bool MakeBook() {
    HttpResponse made;
    // The phone's own request, its password sent at once.
    return phoneTransport_.Send({dav::kMethodMkcol, server_.url, {{dav::kHeaderContentType, dav::kXmlContent}},
                                 MakeAddressBookBody("Phone"), true},
                                made) == TransportOutcome::kOk &&
           made.status == 201;
  }

  SyncResult Sync() {
    HttpDavServerFactory factory;
    CancelFlag cancel{false};
    std::unique_ptr<DavServer> server = factory.Open(account_, server_.password, cancel);
    EXPECT_NE(server, nullptr);
    SyncInput input{doc_.contacts(), doc_.sync(), HeldDeletions::kHold};
    SyncResult result = RunSync(*server, input, uids_, progress_, cancel);
    ApplySyncResult(doc_, result);
    return result;
  }

  std::string Href(const std::string& uid) const { return ParseUrl(server_.url)->path + uid + ".vcf"; }
  // The phone's write: new, or over the card it has.
  void PhonePut(const std::string& uid, const std::string& vcard) {
    MultigetResult got;
    ASSERT_EQ(phone_.Multiget({Href(uid)}, got), DavStatus::kOk);
    std::string etag;
    if (got.cards.empty()) {
      ASSERT_EQ(phone_.Create(Href(uid), vcard, etag), DavStatus::kOk);
    } else {
      ASSERT_EQ(phone_.Update(Href(uid), got.cards[0].etag, vcard, etag), DavStatus::kOk);
    }
  }
  std::string PhoneCard(const std::string& uid) {
    MultigetResult got;
    EXPECT_EQ(phone_.Multiget({Href(uid)}, got), DavStatus::kOk);
    return got.cards.empty() ? std::string() : got.cards[0].vcard;
  }
  void PhoneDelete(const std::string& uid) {
    MultigetResult got;
    ASSERT_EQ(phone_.Multiget({Href(uid)}, got), DavStatus::kOk);
    ASSERT_EQ(got.cards.size(), 1u);
    ASSERT_EQ(phone_.Remove(Href(uid), got.cards[0].etag), DavStatus::kOk);
  }

  AddressDoc& doc() { return doc_; }
  std::size_t Index(const std::string& uid) const {
    for (std::size_t i = 0; i < doc_.contacts().size(); ++i) {
      if (doc_.contacts()[i].card() != nullptr && doc_.contacts()[i].card()->uid == uid) return i;
    }
    return static_cast<std::size_t>(-1);
  }
  const Person* Contact(const std::string& uid) const {
    const std::size_t i = Index(uid);
    return i < doc_.contacts().size() ? &doc_.contacts()[i] : nullptr;
  }
  void Edit(const std::string& uid, std::size_t field, const std::string& value) {
    Person person = doc_.contacts()[Index(uid)];
    person.Set(field, value);
    doc_.ReplaceContact(static_cast<std::uint32_t>(Index(uid) + 1), person);
  }

 private:
  Server server_;
  XmlLiteParser parser_;
  WinHttpTransport phoneTransport_;
  HttpDavServer phone_;
  NoFiles files_;
  NoHost host_;
  AddressDoc doc_{files_, host_};
  SyncAccount account_;
  Uids uids_;
  NoProgress progress_;
};

TEST(SyncWithServers, ThePhonesContactsComeAndGoBothWaysWithNothingLost) {
  const std::vector<Server> servers = Servers();
  if (servers.empty()) GTEST_SKIP() << "run inside tests/support/with-carddav-servers";
  for (const Server& server : servers) {
    SCOPED_TRACE(server.name);
    Rig rig(server);
    ASSERT_TRUE(rig.MakeBook());
    rig.PhonePut("dmitry", Card("dmitry", "FN:Дмитрий Иванов\r\nN:Иванов;Дмитрий;;;\r\nTEL;TYPE=CELL:+7 495 123 45 67\r\n"));
    rig.PhonePut("ann", Card("ann", std::string("FN:Ann Lee\r\nN:Lee;Ann;;;\r\nTEL;TYPE=CELL:555-0100\r\n") + kPhoto + kBirthday));
    rig.PhonePut("bob", Card("bob", "FN:Bob Stone\r\nN:Stone;Bob;;;\r\nitem1.TEL:555-0200\r\nitem1.X-ABLabel:_$!<Mobile>!$_\r\n"));

    // The first sync brings them.
    ASSERT_EQ(rig.Sync().outcome, SyncOutcome::kSynced);
    ASSERT_EQ(rig.doc().contacts().size(), 3u);
    ASSERT_NE(rig.Contact("dmitry"), nullptr);
    EXPECT_EQ((*rig.Contact("dmitry"))[Person::FirstName], "Дмитрий");
    EXPECT_EQ((*rig.Contact("bob"))[Person::HomeMobile], "555-0200");

    // An edit here reaches the server with what has no field kept.
    rig.Edit("ann", Person::HomeMobile, "555-0199");
    ASSERT_EQ(rig.Sync().outcome, SyncOutcome::kSynced);
    std::string ann = rig.PhoneCard("ann");
    EXPECT_NE(ann.find("555-0199"), std::string::npos) << ann;
    EXPECT_NE(ann.find(kPhoto), std::string::npos) << ann;
    EXPECT_NE(ann.find(kBirthday), std::string::npos) << ann;

    // An edit on the phone arrives; both editing one field keeps both.
    rig.PhonePut("bob", Card("bob", "FN:Bob Stone\r\nN:Stone;Bob;;;\r\nitem1.TEL:555-0222\r\nitem1.X-ABLabel:_$!<Mobile>!$_\r\n"));
    rig.PhonePut("ann", Card("ann", std::string("FN:Ann Lee\r\nN:Lee;Ann;;;\r\nTEL;TYPE=CELL:555-0300\r\n") + kPhoto + kBirthday));
    rig.Edit("ann", Person::HomeMobile, "555-0400");
    ASSERT_EQ(rig.Sync().outcome, SyncOutcome::kSynced);
    EXPECT_EQ((*rig.Contact("bob"))[Person::HomeMobile], "555-0222");
    EXPECT_EQ((*rig.Contact("ann"))[Person::HomeMobile], "555-0300");
    EXPECT_NE((*rig.Contact("ann"))[Person::Notes].find("555-0400"), std::string::npos);
    ann = rig.PhoneCard("ann");
    EXPECT_NE(ann.find("555-0400"), std::string::npos) << ann;  // in the card's note
    EXPECT_NE(ann.find(kPhoto), std::string::npos) << ann;

    // Deletions both ways, and a contact made here.
    rig.PhoneDelete("bob");
    rig.doc().RemoveContact(static_cast<std::uint32_t>(rig.Index("dmitry") + 1));
    Person cy;
    cy.Set(Person::FirstName, "Cy");
    cy.Set(Person::LastName, "Łukasz");
    rig.doc().AddContact(cy);
    ASSERT_EQ(rig.Sync().outcome, SyncOutcome::kSynced);
    EXPECT_EQ(rig.Contact("bob"), nullptr);
    EXPECT_TRUE(rig.PhoneCard("dmitry").empty());
    EXPECT_TRUE(rig.doc().sync().removed.empty());
    ASSERT_EQ(rig.doc().contacts().size(), 2u);
    // A new card's UID is its contact's id.
    std::string made;
    for (const Person& person : rig.doc().contacts()) {
      if (person[Person::LastName] == "Łukasz") made = rig.PhoneCard(person.id().Text());
    }
    EXPECT_NE(made.find("Łukasz"), std::string::npos) << made;

    // And then nothing more to do.
    const SyncResult quiet = rig.Sync();
    EXPECT_EQ(quiet.outcome, SyncOutcome::kSynced);
    EXPECT_TRUE(quiet.batches.empty());
    EXPECT_EQ(quiet.sent, 0u);
  }
}

}  // namespace
