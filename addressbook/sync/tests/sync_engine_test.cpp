#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/store/tests/diskless_document.h"
#include "addressbook/sync/apply_sync.h"
#include "addressbook/sync/card_fields.h"
#include "addressbook/sync/sync_engine.h"
#include "addressbook/sync/sync_texts.h"
#include "addressbook/sync/tests/fake_dav_server.h"
#include "addressbook/sync/tests/sync_test_support.h"

namespace {

using namespace zentalo::addressbook;
using namespace zentalo::addressbook::sync;

const char kCollection[] = "https://dav.example.com/ann/contacts/";
const char kPath[] = "/ann/contacts/";

std::string Card(const std::string& uid, const std::string& name, const std::string& mobile,
                 const std::string& more = std::string()) {
  std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name + "\r\n";
  if (!mobile.empty()) card += "TEL;TYPE=CELL:" + mobile + "\r\n";
  return card + more + "END:VCARD\r\n";
}

const char kPhoto[] = "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n";
const char kBirthday[] = "BDAY:1980-04-01\r\n";

Person Contact(const std::string& name, const std::string& mobile = std::string()) {
  Person person;
  person.Set(Person::DisplayName, name);
  person.Set(Person::HomeMobile, mobile);
  return person;
}

class SyncTest : public ::testing::Test {
 public:  // the table of cases below drives the fixture from lambdas
  SyncTest() { doc.sync().collection = kCollection; }

  SyncResult Sync(HeldDeletions held = HeldDeletions::kHold) {
    SyncInput input{doc.contacts(), doc.sync(), held};
    server.requests.clear();
    SyncResult result = RunSync(server, input, uids, progress, cancel);
    ApplySyncResult(doc, result);
    return result;
  }

  // The contact named so; null when there is none, and a failure when
  // there are several.
  const Person* Named(const std::string& name) const {
    const Person* found = nullptr;
    for (const Person& person : doc.contacts()) {
      if (person[Person::DisplayName] != name) continue;
      EXPECT_EQ(found, nullptr) << name << " twice";
      found = &person;
    }
    return found;
  }
  std::size_t Index(const std::string& name) const {
    for (std::size_t i = 0; i < doc.contacts().size(); ++i) {
      if (doc.contacts()[i][Person::DisplayName] == name) return i;
    }
    ADD_FAILURE() << name;
    return 0;
  }
  void Edit(const std::string& name, std::size_t field, const std::string& value) {
    Person person = doc.contacts()[Index(name)];
    person.Set(field, value);
    doc.ReplaceContact(static_cast<std::uint32_t>(Index(name) + 1), person);
  }
  // The server's card of the contact named so.
  std::string ServerCard(const std::string& name) const {
    std::string found;
    for (const auto& card : server.cards) {
      if (FieldsOfCard(card.second.vcard)[Person::DisplayName] == name) {
        EXPECT_TRUE(found.empty()) << name << " twice on the server";
        found = card.second.vcard;
      }
    }
    return found;
  }
  // Every contact here is a card there, with the same fields and ETag.
  void ExpectInStep() const {
    EXPECT_EQ(doc.contacts().size(), server.cards.size());
    for (const Person& person : doc.contacts()) {
      ASSERT_NE(person.card(), nullptr) << person[Person::DisplayName];
      const auto card = server.cards.find(person.card()->href);
      ASSERT_NE(card, server.cards.end()) << person[Person::DisplayName];
      EXPECT_EQ(card->second.etag, person.card()->etag) << person[Person::DisplayName];
      EXPECT_EQ(FieldsOfCard(card->second.vcard), person) << person[Person::DisplayName];
    }
  }

  FakeDavServer server;
  NoFiles files;
  NoHost host;
  AddressDoc doc{files, host};
  CountingUids uids;
  IgnoredProgress progress;
  CancelFlag cancel{false};
};

TEST_F(SyncTest, AFirstSyncFetchesInBatchesAndASyncWithNothingChangedIsOneRequest) {
  for (int i = 0; i < 250; ++i) {
    const std::string uid = "c" + std::to_string(i);
    server.Put(std::string(kPath) + uid + ".vcf", Card(uid, "Name " + std::to_string(i), "555-" + std::to_string(i)));
  }
  server.Put(std::string(kPath) + "d.vcf", Card("d", "Дмитрий Иванов", "+7 495 123", std::string(kPhoto) + kBirthday));

  SyncResult first = Sync();
  EXPECT_EQ(first.outcome, SyncOutcome::kSynced);
  EXPECT_EQ(doc.contacts().size(), 251u);
  EXPECT_EQ(server.Count("REPORT addressbook-multiget"), 3u);  // never one request per card
  EXPECT_EQ(server.Count("PUT"), 0u);
  EXPECT_EQ(server.Count("PROPFIND"), 0u);  // sync-collection from the start, nothing asked before it
  ASSERT_NE(Named("Дмитрий Иванов"), nullptr);
  EXPECT_NE(Named("Дмитрий Иванов")->card()->vcard.find(kPhoto), std::string::npos);
  ExpectInStep();

  SyncResult second = Sync();
  EXPECT_EQ(second.outcome, SyncOutcome::kSynced);
  EXPECT_EQ(server.requests, std::vector<std::string>{"REPORT sync-collection " + doc.sync().syncToken});
  EXPECT_TRUE(second.batches.empty());
}

// The window's lists follow the sync's changes one by one, without building
// themselves anew; a mirror that follows them so must end as the contacts.
class MirroringObserver : public ContactsObserver {
 public:
  explicit MirroringObserver(const AddressDoc& doc) : doc_(doc) {}
  void OnContactsChanged(const ContactsChange& change) override {
    const std::vector<Person>& contacts = doc_.contacts();
    const std::size_t index = change.contactNumber - 1;
    switch (change.kind) {
      case ContactsChange::Kind::kAllReplaced:
        ++rebuilds;
        names.clear();
        for (const Person& person : contacts) names.push_back(std::string(person[Person::DisplayName]));
        break;
      case ContactsChange::Kind::kAdded:
        ASSERT_EQ(change.contactNumber, names.size() + 1);
        for (std::size_t i = index; i < index + change.count; ++i) {
          names.push_back(std::string(contacts.at(i)[Person::DisplayName]));
        }
        break;
      case ContactsChange::Kind::kChanged:
        ++changes;
        names.at(index) = std::string(contacts.at(index)[Person::DisplayName]);
        break;
      case ContactsChange::Kind::kRemoved:
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(index));
        break;
    }
    EXPECT_TRUE(change.bySync || change.kind == ContactsChange::Kind::kAllReplaced);
    EXPECT_EQ(names.size(), contacts.size());
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> now;
    for (const Person& person : doc_.contacts()) now.push_back(std::string(person[Person::DisplayName]));
    return now;
  }

  std::vector<std::string> names;
  int rebuilds = 0;
  int changes = 0;

 private:
  const AddressDoc& doc_;
};

TEST_F(SyncTest, TheWindowIsToldEachChangeOfTheSyncAndManyRemovalsAtOnce) {
  for (int i = 0; i < 20; ++i) {
    const std::string uid = "c" + std::to_string(i);
    server.Put(std::string(kPath) + uid + ".vcf", Card(uid, "Name " + std::to_string(i), "555-" + std::to_string(i)));
  }
  doc.AddContact(Contact("Local Only", "555-0123"));
  MirroringObserver mirror(doc);
  mirror.names = mirror.Names();
  doc.AddObserver(&mirror);
  Sync();
  // The upload's answer changes no field: nobody is told of it.
  EXPECT_EQ(mirror.names, mirror.Names());
  EXPECT_EQ(mirror.rebuilds, 0);
  EXPECT_EQ(mirror.changes, 0);

  // Edits, deletions and new cards on the server, a few of each.
  for (int i : {3, 11}) {
    const std::string uid = "c" + std::to_string(i);
    server.Put(std::string(kPath) + uid + ".vcf", Card(uid, "Changed " + std::to_string(i), "555-0"));
  }
  for (int i : {0, 7, 19}) server.Delete(std::string(kPath) + "c" + std::to_string(i) + ".vcf");
  server.Put(std::string(kPath) + "n.vcf", Card("n", "New There", "555-0777"));
  Sync();
  EXPECT_EQ(mirror.names, mirror.Names());
  EXPECT_EQ(mirror.rebuilds, 0);
  EXPECT_EQ(mirror.changes, 2);
  ExpectInStep();

  // Many deletions at once: one word that anything may differ.
  for (int i : {1, 2, 4, 5, 6, 8, 9, 10, 12}) server.Delete(std::string(kPath) + "c" + std::to_string(i) + ".vcf");
  Sync(HeldDeletions::kConfirm);
  EXPECT_EQ(mirror.names, mirror.Names());
  EXPECT_EQ(mirror.rebuilds, 1);
  ExpectInStep();
  doc.RemoveObserver(&mirror);
}

TEST_F(SyncTest, EditsTravelBothWaysAndWhatHasNoFieldStays) {
  server.Put(std::string(kPath) + "a.vcf", Card("a", "Ann Lee", "555-0100", std::string(kPhoto) + kBirthday));
  Sync();

  Edit("Ann Lee", Person::HomeMobile, "555-0199");
  const std::string etagBefore = Named("Ann Lee")->card()->etag;
  Sync();
  EXPECT_EQ(server.Count("PUT " + std::string(kPath) + "a.vcf If-Match " + etagBefore), 1u);
  const std::string card = ServerCard("Ann Lee");
  EXPECT_NE(card.find("555-0199"), std::string::npos);
  EXPECT_NE(card.find(kPhoto), std::string::npos);
  EXPECT_NE(card.find(kBirthday), std::string::npos);
  EXPECT_EQ(UidOfCard(card), "a");
  ExpectInStep();

  // The phone's edit arrives; nothing goes back.
  server.Put(std::string(kPath) + "a.vcf", Card("a", "Ann Lee", "555-0142", kPhoto));
  Sync();
  EXPECT_EQ((*Named("Ann Lee"))[Person::HomeMobile], "555-0142");
  EXPECT_EQ(server.Count("PUT"), 0u);
  ExpectInStep();
  Sync();
  EXPECT_EQ(server.requests.size(), 1u);
}

TEST_F(SyncTest, ANewContactIsSentUnderItsUidAndTheServersRewriteIsKept) {
  // Radicale's way: what it stores is not byte for byte what it was sent.
  server.rewrite = [](const std::string& vcard) { return vcard.substr(0, vcard.size() - 11) + "PRODID:server\r\nEND:VCARD\r\n"; };
  doc.AddContact(Contact("Local Only", "555-0123"));
  const std::string uid = doc.contacts()[0].id().Text();
  Sync();
  ASSERT_EQ(server.cards.size(), 1u);
  EXPECT_EQ(server.cards.begin()->first, std::string(kPath) + uid + ".vcf");
  EXPECT_EQ(server.Count("PUT " + std::string(kPath) + uid + ".vcf If-None-Match"), 1u);
  EXPECT_EQ(UidOfCard(server.cards.begin()->second.vcard), uid);
  EXPECT_NE(Named("Local Only")->card()->vcard.find("PRODID:server"), std::string::npos);
  ExpectInStep();
  Sync();
  EXPECT_EQ(server.Count("PUT"), 0u);  // the card read back is not sent again
  // (the sync after it made sure with the ETag listing: our own card was
  // all the changes named)
  Sync();
  EXPECT_EQ(server.requests.size(), 1u);
}

TEST_F(SyncTest, DeletionsTravelBothWays) {
  for (const char* uid : {"a", "b", "c"}) {
    server.Put(std::string(kPath) + uid + ".vcf", Card(uid, std::string("Name ") + uid, ""));
  }
  Sync();
  const std::string etag = Named("Name a")->card()->etag;
  doc.RemoveContact(static_cast<std::uint32_t>(Index("Name a") + 1));
  server.Delete(std::string(kPath) + "b.vcf");
  EXPECT_EQ(Sync().outcome, SyncOutcome::kSynced);
  EXPECT_EQ(server.Count("DELETE " + std::string(kPath) + "a.vcf If-Match " + etag), 1u);
  EXPECT_EQ(Named("Name b"), nullptr);
  EXPECT_TRUE(doc.sync().removed.empty());
  ExpectInStep();
}

TEST_F(SyncTest, ChangesOnBothSidesLoseNothing) {
  struct Case {
    const char* what;
    std::function<void(SyncTest&)> change;
    std::vector<std::string> expected;  // Ann's mobile and notes afterwards, here and there
  };
  const std::string href = std::string(kPath) + "a.vcf";
  const std::vector<Case> cases = {
      {"the same field",
       [&](SyncTest& t) {
         t.Edit("Ann Lee", Person::HomeMobile, "555-0111");
         t.server.Put(href, Card("a", "Ann Lee", "555-0222", kPhoto));
       },
       {"555-0222", "Home Mobile: 555-0111"}},
      {"different fields",
       [&](SyncTest& t) {
         t.Edit("Ann Lee", Person::Notes, "met in Oslo");
         t.server.Put(href, Card("a", "Ann Lee", "555-0222", kPhoto));
       },
       {"555-0222", "met in Oslo"}},
      {"edited here, removed there",
       [&](SyncTest& t) {
         t.Edit("Ann Lee", Person::Notes, "still here");
         t.server.Delete(href);
       },
       {"555-0100", "still here"}},
  };
  for (const Case& c : cases) {
    SyncTest& t = *this;
    t.server.cards.clear();
    t.doc.RemoveAllContacts();
    t.doc.sync() = SyncState{};
    t.doc.sync().collection = kCollection;
    t.server.Put(href, Card("a", "Ann Lee", "555-0100", kPhoto));
    t.Sync();
    c.change(t);
    EXPECT_EQ(t.Sync().outcome, SyncOutcome::kSynced) << c.what;
    const Person* ann = t.Named("Ann Lee");
    ASSERT_NE(ann, nullptr) << c.what;
    EXPECT_EQ((*ann)[Person::HomeMobile], c.expected[0]) << c.what;
    EXPECT_EQ((*ann)[Person::Notes], c.expected[1]) << c.what;
    EXPECT_NE(t.ServerCard("Ann Lee").find(kPhoto), std::string::npos) << c.what;
    t.ExpectInStep();
  }

  // Edited there, removed here: back, with the edit.
  server.Put(href, Card("a", "Ann Lee", "555-0100"));
  Sync();
  doc.RemoveContact(static_cast<std::uint32_t>(Index("Ann Lee") + 1));
  server.Put(href, Card("a", "Ann Lee", "555-0333"));
  Sync();
  ASSERT_NE(Named("Ann Lee"), nullptr);
  EXPECT_EQ((*Named("Ann Lee"))[Person::HomeMobile], "555-0333");
  EXPECT_TRUE(doc.sync().removed.empty());
  ExpectInStep();
}

TEST_F(SyncTest, AFirstSyncMergesTheSameContactAndKeepsBothWhenUnsure) {
  Person ann = Contact("Ann Lee", "+1 (555) 010-0100");
  ann.Set(Person::Email, "ann@example.com");
  doc.AddContact(ann);
  doc.AddContact(Contact("Bob Stone"));
  doc.AddContact(Contact("Cy Twin", "555-0301"));
  doc.AddContact(Contact("Cy Twin", "555-0302"));
  // Two of one name: the number, however each side writes it, tells which.
  doc.AddContact(Contact("Dee Far", "(555) 010-0400"));
  doc.AddContact(Contact("Dee Far", "+44 20 7946 0958"));
  server.Put(std::string(kPath) + "a.vcf", Card("a", "ann lee", "555 010 0100", kPhoto));  // the same, written otherwise
  server.Put(std::string(kPath) + "d.vcf", Card("d", "Dee Far", "011 44 20 7946 0958"));
  server.Put(std::string(kPath) + "b.vcf", Card("b", "Bob Stone", "555-0200"));
  server.Put(std::string(kPath) + "c.vcf", Card("c", "Cy Twin", "555-0399"));

  const SyncResult result = Sync();
  EXPECT_EQ(result.outcome, SyncOutcome::kSynced);
  EXPECT_EQ(doc.contacts().size(), 7u);  // Ann and Bob once each, three of Cy, two of Dee
  ASSERT_NE(Named("ann lee"), nullptr);
  EXPECT_EQ(Named("Ann Lee"), nullptr);
  EXPECT_EQ((*Named("ann lee"))[Person::Email], "ann@example.com");
  EXPECT_NE(ServerCard("ann lee").find("ann@example.com"), std::string::npos);
  EXPECT_NE(ServerCard("ann lee").find(kPhoto), std::string::npos);
  EXPECT_EQ((*Named("Bob Stone"))[Person::HomeMobile], "555-0200");
  ASSERT_EQ(result.report.size(), 1u);
  EXPECT_NE(result.report[0].find("Cy Twin"), std::string::npos);
  ExpectInStep();
}

TEST_F(SyncTest, ARejectedTokenOrAServerWithoutTokensFallsBackToEtags) {
  server.Put(std::string(kPath) + "a.vcf", Card("a", "Ann Lee", "555-0100"));
  Sync();
  server.Put(std::string(kPath) + "b.vcf", Card("b", "Bob Stone", ""));
  server.rejectTokens = true;
  EXPECT_EQ(Sync().outcome, SyncOutcome::kSynced);
  EXPECT_EQ(server.Count("REPORT addressbook-multiget"), 1u);
  ExpectInStep();

  server.syncCollection = false;
  doc.sync().syncToken.clear();
  Sync();
  ExpectInStep();
  Sync();  // the ctag has not moved: one request
  EXPECT_EQ(server.requests, std::vector<std::string>{"PROPFIND"});
  server.Put(std::string(kPath) + "a.vcf", Card("a", "Ann Lee", "555-0177"));
  Sync();
  EXPECT_EQ(server.Count("PROPFIND depth 1"), 1u);
  EXPECT_EQ((*Named("Ann Lee"))[Person::HomeMobile], "555-0177");
  ExpectInStep();
}

TEST_F(SyncTest, AnEditOnTheServerDuringTheUploadIsMergedAndSentOnce) {
  const std::string href = std::string(kPath) + "a.vcf";
  server.Put(href, Card("a", "Ann Lee", "555-0100"));
  Sync();
  Edit("Ann Lee", Person::Notes, "from the PC");
  bool once = true;
  server.failure = [&](const std::string& request, bool&) {
    if (once && request.compare(0, 3, "PUT") == 0) {
      once = false;
      server.Put(href, Card("a", "Ann Lee", "555-0199"));  // the phone, just before
    }
    return DavStatus::kOk;
  };
  EXPECT_EQ(Sync().outcome, SyncOutcome::kSynced);
  EXPECT_EQ(server.Count("PUT"), 2u);  // 412, then the merge
  EXPECT_EQ((*Named("Ann Lee"))[Person::HomeMobile], "555-0199");
  EXPECT_EQ((*Named("Ann Lee"))[Person::Notes], "from the PC");
  ExpectInStep();
}

TEST_F(SyncTest, AFullAccountStopsTheUploadWithAReason) {
  server.quota = 1;
  doc.AddContact(Contact("One"));
  doc.AddContact(Contact("Two"));
  doc.AddContact(Contact("Three"));
  const SyncResult result = Sync();
  EXPECT_EQ(result.outcome, SyncOutcome::kFailed);
  EXPECT_EQ(result.failure, DavStatus::kInsufficientStorage);
  EXPECT_EQ(server.Count("PUT"), 2u);  // the third is not tried
  EXPECT_EQ(server.cards.size(), 1u);
  EXPECT_EQ(doc.contacts().size(), 3u);
  std::size_t synced = 0;
  for (const Person& person : doc.contacts()) synced += person.card() != nullptr;
  EXPECT_EQ(synced, 1u);
}

TEST_F(SyncTest, AConnectionLostHalfwayLeavesNothingHalfDoneOrDoubled) {
  for (int i = 0; i < 150; ++i) {
    server.Put(std::string(kPath) + "c" + std::to_string(i) + ".vcf", Card("c" + std::to_string(i), "N" + std::to_string(i), ""));
  }
  doc.AddContact(Contact("Mine"));
  int multigets = 0;
  server.failure = [&](const std::string& request, bool&) {
    return request.compare(0, 27, "REPORT addressbook-multiget") == 0 && ++multigets == 2 ? DavStatus::kUnreachable
                                                                                          : DavStatus::kOk;
  };
  SyncResult broken = Sync();
  EXPECT_EQ(broken.outcome, SyncOutcome::kFailed);
  EXPECT_EQ(broken.failure, DavStatus::kUnreachable);
  EXPECT_EQ(doc.contacts().size(), 101u);  // the first batch, whole
  EXPECT_TRUE(doc.sync().syncToken.empty());

  // The answer to a new card is lost, though the server made it.
  server.failure = [&](const std::string& request, bool& applied) {
    applied = true;
    return request.compare(0, 3, "PUT") == 0 ? DavStatus::kUnreachable : DavStatus::kOk;
  };
  EXPECT_EQ(Sync().outcome, SyncOutcome::kFailed);
  server.failure = nullptr;
  EXPECT_EQ(Sync().outcome, SyncOutcome::kSynced);
  EXPECT_EQ(server.cards.size(), 151u);
  ExpectInStep();
}

TEST_F(SyncTest, MassDeletionsAreHeldAloneUntilTheUserDecides) {
  for (int i = 0; i < 6; ++i) {
    server.Put(std::string(kPath) + "c" + std::to_string(i) + ".vcf", Card("c" + std::to_string(i), "N" + std::to_string(i), ""));
  }
  Sync();
  // Most of the server's cards are gone; an edit and a new contact here
  // still go up while the deletions wait, and a card new there comes down.
  const auto kept = server.cards;
  for (int i = 0; i < 5; ++i) server.Delete(std::string(kPath) + "c" + std::to_string(i) + ".vcf");
  server.Put(std::string(kPath) + "p.vcf", Card("p", "From the phone", ""));
  Edit("N5", Person::HomeMobile, "555-0505");
  doc.AddContact(Contact("New here"));
  SyncResult held = Sync();
  EXPECT_EQ(held.outcome, SyncOutcome::kSynced);
  EXPECT_EQ(held.heldServerDeletions, 5u);
  EXPECT_EQ(doc.contacts().size(), 8u);
  EXPECT_NE(ServerCard("N5").find("555-0505"), std::string::npos);
  EXPECT_FALSE(ServerCard("New here").empty());
  EXPECT_NE(Named("From the phone"), nullptr);
  // Held again, whatever syncs between, until decided.
  EXPECT_EQ(Sync().heldServerDeletions, 5u);
  EXPECT_EQ(Sync(HeldDeletions::kConfirm).heldServerDeletions, 0u);
  EXPECT_EQ(doc.contacts().size(), 3u);
  ExpectInStep();

  // Most of the file is gone here; No keeps them on the server, and they
  // come back here.
  for (const auto& card : kept) server.Put(card.first, card.second.vcard);
  Sync();
  ASSERT_EQ(doc.contacts().size(), 8u);
  for (int i = 0; i < 6; ++i) doc.RemoveContact(static_cast<std::uint32_t>(Index("N" + std::to_string(i)) + 1));
  held = Sync();
  EXPECT_EQ(held.heldLocalDeletions, 6u);
  EXPECT_EQ(server.cards.size(), 8u);
  EXPECT_EQ(doc.sync().removed.size(), 6u);
  EXPECT_EQ(Sync(HeldDeletions::kRefuse).heldLocalDeletions, 0u);
  EXPECT_EQ(doc.contacts().size(), 8u);
  EXPECT_TRUE(doc.sync().removed.empty());
  ExpectInStep();
  EXPECT_EQ(Sync().outcome, SyncOutcome::kSynced);
  EXPECT_EQ(server.requests.size(), 1u);
}

TEST_F(SyncTest, AnEmptiedServerBookIsHeldWhateverItsSizeAndNoKeepsTheContacts) {
  for (const char* uid : {"a", "b", "c"}) server.Put(std::string(kPath) + uid + ".vcf", Card(uid, std::string("Name ") + uid, ""));
  Sync();
  for (const char* uid : {"a", "b", "c"}) server.Delete(std::string(kPath) + uid + ".vcf");
  server.rejectTokens = true;  // as a server that lost its data answers
  SyncResult held = Sync();
  EXPECT_EQ(held.heldServerDeletions, 3u);
  EXPECT_EQ(doc.contacts().size(), 3u);
  server.rejectTokens = false;
  // No: the contacts stay and go back up, and later syncs go on.
  EXPECT_EQ(Sync(HeldDeletions::kRefuse).heldServerDeletions, 0u);
  EXPECT_EQ(doc.contacts().size(), 3u);
  EXPECT_EQ(server.cards.size(), 3u);
  ExpectInStep();
  // The next sync sees our own uploads, most of the book, and makes sure
  // with the ETag listing; then one request again.
  EXPECT_EQ(Sync().outcome, SyncOutcome::kSynced);
  EXPECT_EQ(server.requests.size(), 2u);
  EXPECT_EQ(Sync().outcome, SyncOutcome::kSynced);
  EXPECT_EQ(server.requests.size(), 1u);
}

TEST_F(SyncTest, ACancelledSyncKeepsWhatIsWholeAndTheNextFinishes) {
  for (int i = 0; i < 150; ++i) {
    server.Put(std::string(kPath) + "c" + std::to_string(i) + ".vcf", Card("c" + std::to_string(i), "N" + std::to_string(i), ""));
  }
  server.failure = [&](const std::string& request, bool&) {
    if (request.compare(0, 27, "REPORT addressbook-multiget") == 0) cancel = true;  // the window closes
    return DavStatus::kOk;
  };
  EXPECT_EQ(Sync().outcome, SyncOutcome::kCancelled);
  EXPECT_EQ(doc.contacts().size(), 100u);
  cancel = false;
  server.failure = nullptr;
  EXPECT_EQ(Sync().outcome, SyncOutcome::kSynced);
  ExpectInStep();
}

TEST_F(SyncTest, AnEditMadeWhileTheSyncRanIsKept) {
  server.Put(std::string(kPath) + "a.vcf", Card("a", "Ann Lee", "555-0100"));
  Sync();
  server.Put(std::string(kPath) + "a.vcf", Card("a", "Ann Lee", "555-0199"));
  SyncInput input{doc.contacts(), doc.sync(), HeldDeletions::kHold};
  const SyncResult result = RunSync(server, input, uids, progress, cancel);
  Edit("Ann Lee", Person::Notes, "typed meanwhile");
  ASSERT_TRUE(ApplySyncResult(doc, result));
  EXPECT_EQ((*Named("Ann Lee"))[Person::HomeMobile], "555-0199");
  EXPECT_EQ((*Named("Ann Lee"))[Person::Notes], "typed meanwhile");
  Sync();
  ExpectInStep();
}

// Sequences that once lost or doubled contacts.
TEST_F(SyncTest, AContactEditedOrDeletedWhileItsUploadRunsIsNeitherDoubledNorBack) {
  server.Put(std::string(kPath) + "a.vcf", Card("a", "Ann Lee", "555-0100"));
  server.Put(std::string(kPath) + "b.vcf", Card("b", "Bob Stone", "555-0200"));
  Sync();
  doc.AddContact(Contact("Cy New", "555-0300"));
  Edit("Ann Lee", Person::HomeMobile, "555-0111");
  Edit("Bob Stone", Person::HomeMobile, "555-0222");
  // While the uploads run: Cy and Ann edited again, Bob deleted.
  server.failure = [&](const std::string& request, bool&) {
    if (request.compare(0, 3, "PUT") == 0 && Named("Bob Stone") != nullptr) {
      Edit("Cy New", Person::Notes, "typed meanwhile");
      Edit("Ann Lee", Person::Notes, "typed meanwhile too");
      doc.RemoveContact(static_cast<std::uint32_t>(Index("Bob Stone") + 1));
    }
    return DavStatus::kOk;
  };
  EXPECT_EQ(Sync().outcome, SyncOutcome::kSynced);
  server.failure = nullptr;
  ASSERT_EQ(doc.contacts().size(), 2u);
  EXPECT_EQ((*Named("Cy New"))[Person::Notes], "typed meanwhile");
  EXPECT_EQ((*Named("Ann Lee"))[Person::HomeMobile], "555-0111");
  Sync();
  EXPECT_EQ(server.cards.size(), 2u);
  EXPECT_TRUE(ServerCard("Bob Stone").empty());
  EXPECT_NE(ServerCard("Cy New").find("typed meanwhile"), std::string::npos);
  EXPECT_NE(ServerCard("Ann Lee").find("typed meanwhile too"), std::string::npos);
  ExpectInStep();
}

TEST_F(SyncTest, AnUnfinishedFirstSyncStillMatchesByNameWhenItStartsOver) {
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(1000 + i).substr(1);
    doc.AddContact(Contact("Person " + n, "212-555-0" + n));
    server.Put(std::string(kPath) + "p" + n + ".vcf", Card("p" + n, "Person " + n, "212-555-0" + n));
  }
  int multigets = 0;
  server.failure = [&](const std::string& request, bool&) {
    return request.compare(0, 27, "REPORT addressbook-multiget") == 0 && ++multigets == 2 ? DavStatus::kUnreachable
                                                                                          : DavStatus::kOk;
  };
  EXPECT_EQ(Sync().outcome, SyncOutcome::kFailed);
  server.failure = nullptr;
  EXPECT_EQ(Sync().outcome, SyncOutcome::kSynced);
  EXPECT_EQ(Sync().outcome, SyncOutcome::kSynced);
  EXPECT_EQ(doc.contacts().size(), 300u);
  EXPECT_EQ(server.cards.size(), 300u);
  ExpectInStep();
}

TEST_F(SyncTest, ACardNamedTwiceOrSpelledOtherwiseIsOneContact) {
  // Paged: a card changed between pages is named on two of them.
  for (const char* uid : {"a", "b", "c", "d"}) server.Put(std::string(kPath) + uid + ".vcf", Card(uid, std::string("Name ") + uid, ""));
  server.changesPerAnswer = 2;
  int pages = 0;
  server.failure = [&](const std::string& request, bool&) {
    if (request.compare(0, 22, "REPORT sync-collection") == 0 && ++pages == 2) {
      server.Put(std::string(kPath) + "a.vcf", Card("a", "Name a", "555-0101"));
    }
    return DavStatus::kOk;
  };
  Sync();
  server.failure = nullptr;
  EXPECT_EQ(doc.contacts().size(), 4u);
  ExpectInStep();

  // Our href for a card "%40", the server's "@".
  server.Put(std::string(kPath) + "ann@x.vcf", Card("ann@x", "Ann At", ""));
  Sync();
  Person at = *Named("Ann At");
  const SyncedCard& card = *at.card();
  at.SetCard(std::make_shared<const SyncedCard>(SyncedCard{card.uid, std::string(kPath) + "ann%40x.vcf", card.etag, card.vcard}));
  doc.contacts()[Index("Ann At")] = at;
  server.Put(std::string(kPath) + "ann@x.vcf", Card("ann@x", "Ann At", "555-0199"));
  Sync();
  EXPECT_EQ(doc.contacts().size(), 5u);
  EXPECT_EQ((*Named("Ann At"))[Person::HomeMobile], "555-0199");
}

TEST_F(SyncTest, AnAnswerThatIsNoCardChangesNothingAndIsAskedForAgain) {
  server.Put(std::string(kPath) + "a.vcf", Card("a", "Ann Lee", "555-0100"));
  Sync();
  server.Put(std::string(kPath) + "a.vcf", "<html><body>Internal error</body></html>");
  server.Put(std::string(kPath) + "e.vcf", "");
  SyncResult result = Sync();
  EXPECT_EQ(result.outcome, SyncOutcome::kSynced);
  EXPECT_EQ(result.notCards, 2u);
  EXPECT_EQ(doc.contacts().size(), 1u);
  EXPECT_EQ((*Named("Ann Lee"))[Person::HomeMobile], "555-0100");
  EXPECT_EQ(SyncEndText(result, "14:05"), "Synced 14:05, 2 cards the server sent could not be read");
  // Asked for again until the server answers with a card.
  EXPECT_EQ(Sync().notCards, 2u);
  server.Put(std::string(kPath) + "a.vcf", Card("a", "Ann Lee", "555-0177"));
  server.Delete(std::string(kPath) + "e.vcf");
  result = Sync();
  EXPECT_EQ(result.notCards, 0u);
  EXPECT_EQ((*Named("Ann Lee"))[Person::HomeMobile], "555-0177");
  ExpectInStep();
}

TEST_F(SyncTest, ARefusedContactIsShownKeptAndNotSentAgainUntilItChanges) {
  doc.AddContact(Contact("Grace Hopper", "555-0142"));
  server.failure = [](const std::string& request, bool&) {
    return request.compare(0, 3, "PUT") == 0 ? DavStatus::kRefused : DavStatus::kOk;
  };
  const SyncResult result = Sync();
  EXPECT_EQ(SyncEndText(result, "14:06"), "Synced 14:06, 1 contact refused by the server: Grace Hopper");
  ASSERT_NE(Named("Grace Hopper"), nullptr);
  EXPECT_EQ(server.Count("PUT"), 1u);
  Sync();
  EXPECT_EQ(server.Count("PUT"), 0u);  // not sent again as it is
  server.failure = nullptr;
  Edit("Grace Hopper", Person::HomeMobile, "555-0143");
  Sync();
  EXPECT_EQ(server.Count("PUT"), 1u);
  EXPECT_TRUE(doc.sync().refused.empty());
  EXPECT_FALSE(ServerCard("Grace Hopper").empty());
}

TEST(SyncHref, NewCardsGoUnderTheCollectionByTheirUid) {
  struct Case {
    const char* collection;
    const char* uid;
    const char* href;
  };
  const Case cases[] = {
      {"https://dav.example.com/ann/contacts/", "1a2b-3c", "/ann/contacts/1a2b-3c.vcf"},
      {"https://p42-contacts.icloud.com:443/123/carddavhome/card", "a b/c?", "/123/carddavhome/card/a%20b%2Fc%3F.vcf"},
      {"http://127.0.0.1:5232", "x", "/x.vcf"},
  };
  for (const Case& c : cases) EXPECT_EQ(HrefForUid(CollectionPath(c.collection), c.uid), c.href) << c.collection;
}

}  // namespace
