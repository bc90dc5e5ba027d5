// The sync's main cases against each way real servers differ from the
// well-behaved one (fake_dav_server.h's switches): after every case, and
// after a second sync that must send nothing, each contact is once here
// and once there, with the same fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "addressbook/contacts/tests/contact_text.h"
#include "addressbook/store/tests/diskless_document.h"
#include "addressbook/sync/apply_sync.h"
#include "addressbook/sync/card_fields.h"
#include "addressbook/sync/sync_engine.h"
#include "addressbook/sync/tests/fake_dav_server.h"
#include "addressbook/sync/tests/sync_test_support.h"

namespace {

using namespace zentalo::addressbook;
using namespace zentalo::addressbook::sync;

// UIDs with "@" in them, as many phones make them: their hrefs carry "%40".
const char kCollection[] = "https://dav.example.com/ann/contacts/";
// The path part of the collection's address. The server stores its cards under paths of this form,
// without scheme and host.
const char kPath[] = "/ann/contacts/";
// No contact field holds the photo, so it can survive only in the card text. At 45 characters the
// line is too short to be folded, which lets the cases search for it as it stands.
const char kPhoto[] = "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\n";
// Long enough to be folded, by us and by a server that refolds.
const std::string kLongNote = "Met at the trade fair in Hannover; wants the catalogue, the price list and a call back";

// An empty UID or number leaves its whole line out. `more` must be complete lines, each with its
// CRLF, because the END line follows directly.
std::string Card(const std::string& uid, const std::string& name, const std::string& mobile,
                 const std::string& more = std::string()) {
  std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
  if (!uid.empty()) card += "UID:" + uid + "\r\n";
  card += "FN:" + name + "\r\n";
  if (!mobile.empty()) card += "TEL;TYPE=CELL:" + mobile + "\r\n";
  return card + more + "END:VCARD\r\n";
}

// Where the phone puts its cards: under their UID, "@" written "%40".
std::string HrefOf(const std::string& uid) { return HrefForUid(kPath, uid); }

Person Contact(const std::string& name, const std::string& mobile = std::string()) {
  Person person;
  person.Set(Person::DisplayName, name);
  person.Set(Person::HomeMobile, mobile);
  return person;
}

struct Behaviour {
  // Becomes part of the test's name, where GoogleTest takes letters and digits, and is also the
  // key by which the test of the switches finds its behaviour.
  const char* name;
  std::function<void(FakeDavServer&)> set;
};
// GoogleTest finds this by its name and argument type; without it a failing case would print the
// struct as raw bytes.
void PrintTo(const Behaviour& behaviour, std::ostream* out) { *out << behaviour.name; }

// The list is built on the first call, so it is ready when the suite is instantiated during static
// initialisation.
const std::vector<Behaviour>& Behaviours() {
  static const std::vector<Behaviour> behaviours = {
      {"WellBehaved", [](FakeDavServer&) {}},
      {"NoSyncCollection", [](FakeDavServer& s) { s.syncCollection = false; }},
      {"MultigetFailsWhole", [](FakeDavServer& s) { s.multigetFailsWhole = true; }},
      {"NoEtagOnPut", [](FakeDavServer& s) { s.etagOnPut = false; }},
      {"RewritesCards", [](FakeDavServer& s) { s.rewritesCards = true; }},
      {"StaleTokenListsAll",
       [](FakeDavServer& s) {
         // Both switches are needed: an old token is not accepted, but instead of an error the
         // answer lists all cards, with none named as removed. A deletion has to be noticed from
         // the card's absence.
         s.rejectTokens = true;
         s.staleTokenListsAll = true;
       }},
      {"RejectsTokens", [](FakeDavServer& s) { s.rejectTokens = true; }},
      {"RequiresUid", [](FakeDavServer& s) { s.requiresUid = true; }},
      {"DecodesHrefs", [](FakeDavServer& s) { s.decodesHrefs = true; }},
  };
  return behaviours;
}

// Both sides of one sync: the server, the document, and the sync between.
class World {
 public:
  // The switches are set before any card is stored, since a server that rewrites cards does so as
  // it stores them.
  explicit World(const Behaviour& behaviour) {
    behaviour.set(server);
    doc.sync().collection = kCollection;
  }

  SyncResult Sync(HeldDeletions held = HeldDeletions::kHold) {
    SyncInput input{doc.contacts(), doc.sync(), held};
    // Clearing the log here makes Count speak of the latest sync only. Expectations about requests
    // must therefore come before the next Sync, including the one inside ExpectSettled.
    server.requests.clear();
    SyncResult result = RunSync(server, input, uids, progress, cancel);
    ApplySyncResult(doc, result);
    return result;
  }

  std::size_t Index(const std::string& name) const {
    for (std::size_t i = 0; i < doc.contacts().size(); ++i) {
      if (doc.contacts()[i][Person::DisplayName] == name) return i;
    }
    // The failure is recorded but the test runs on with index 0, so messages after this one may be
    // about another contact.
    ADD_FAILURE() << name << " is not here";
    return 0;
  }
  const Person& Here(const std::string& name) const { return doc.contacts()[Index(name)]; }
  void Edit(const std::string& name, std::size_t field, const std::string& value) {
    Person person = Here(name);
    person.Set(field, value);
    // The document counts contacts from 1, Index from 0.
    doc.ReplaceContact(static_cast<std::uint32_t>(Index(name) + 1), person);
  }
  void Remove(const std::string& name) { doc.RemoveContact(static_cast<std::uint32_t>(Index(name) + 1)); }
  // The server's card of the contact named so; empty when there is none.
  std::string There(const std::string& name) const {
    // Names are compared after parsing the card, because a server may have folded or rewritten its
    // text.
    for (const auto& card : server.cards) {
      if (FieldsOfCard(card.second.vcard)[Person::DisplayName] == name) return card.second.vcard;
    }
    return {};
  }

  // Each of `names` once here and once there and nothing else; every
  // contact here on its card there, with the card's fields and ETag.
  void ExpectEachOnceOnBothSides(const std::vector<std::string>& names, const std::string& when) const {
    // Counting by name, not just collecting names, shows a doubled contact as 2 where 1 is
    // expected.
    std::map<std::string, int> expected, here, there;
    for (const std::string& name : names) ++expected[name];
    for (const Person& person : doc.contacts()) ++here[std::string(person[Person::DisplayName])];
    for (const auto& card : server.cards) ++there[std::string(FieldsOfCard(card.second.vcard)[Person::DisplayName])];
    EXPECT_EQ(here, expected) << when << ": here";
    EXPECT_EQ(there, expected) << when << ": on the server";
    for (const Person& person : doc.contacts()) {
      const std::string name(person[Person::DisplayName]);
      // A failed ASSERT leaves this method only; the calling test carries on.
      ASSERT_NE(person.card(), nullptr) << when << ": " << name << " has no card";
      const FakeDavServer::Stored* card = server.Find(person.card()->href);
      ASSERT_NE(card, nullptr) << when << ": " << name << "'s card " << person.card()->href << " is not on the server";
      // With equal ETags the next sync has no reason to fetch or send the card.
      EXPECT_EQ(card->etag, person.card()->etag) << when << ": " << name;
      EXPECT_EQ(Describe(FieldsOfCard(card->vcard)), Describe(person)) << when << ": " << name;
    }
  }

  // The case's end: the sync went through, both sides hold `names`, and a
  // second sync finds nothing to send and changes nothing.
  void ExpectSettled(const SyncResult& result, const std::vector<std::string>& names) {
    EXPECT_EQ(result.outcome, SyncOutcome::kSynced) << "failure " << static_cast<int>(result.failure);
    ExpectEachOnceOnBothSides(names, "after the sync");
    // A copy, because the second sync writes its result into the same document.
    const std::vector<Person> before = doc.contacts();
    const SyncResult again = Sync();
    EXPECT_EQ(again.outcome, SyncOutcome::kSynced) << "failure " << static_cast<int>(again.failure);
    // A server that returns no ETag or alters the card makes it look changed; sending it back
    // would repeat at each sync, and this is where that shows.
    EXPECT_EQ(server.Count("PUT"), 0u) << "the second sync sent cards again";
    EXPECT_EQ(server.Count("DELETE"), 0u) << "the second sync removed cards";
    EXPECT_EQ(Describe(doc.contacts()), Describe(before)) << "the second sync changed contacts here";
    ExpectEachOnceOnBothSides(names, "after a second sync");
  }

  // The document is built from `files` and `host`, so they have to be declared before it; members
  // are constructed in this order and destroyed in reverse.
  FakeDavServer server;
  NoFiles files;
  NoHost host;
  AddressDoc doc{files, host};
  // The UIDs made here contain "@" as well, so cards sent from this side also get hrefs with an
  // escape.
  CountingUids uids{"new-", "@pc"};
  IgnoredProgress progress;
  CancelFlag cancel{false};
};

const std::string kAnnUid = "ann@phone";

class ServerBehaviour : public ::testing::TestWithParam<Behaviour> {
 protected:
  // The first sync of every case: Ann on the phone, with a photo and a
  // long note; Bob only here.
  void FirstSync() {
    // Put changes the server's store directly, as another client would, and does not pass through
    // the sync.
    w.server.Put(HrefOf(kAnnUid), Card(kAnnUid, "Ann Lee", "555-0100", std::string(kPhoto) + "NOTE:" + kLongNote + "\r\n"));
    w.doc.AddContact(Contact("Bob Local", "555-0200"));
    first = w.Sync();
  }

  // The parameter is already set when GoogleTest constructs the fixture, so a member initialiser
  // may read it.
  World w{GetParam()};
  SyncResult first;
};

TEST_P(ServerBehaviour, FirstSyncBothWays) {
  FirstSync();
  EXPECT_NE(w.There("Ann Lee").find(kPhoto), std::string::npos);
  // The note with its NOTE: prefix is longer than 75 characters, so it comes back whole only if
  // folded lines are joined correctly.
  EXPECT_EQ(w.Here("Ann Lee")[Person::Notes], kLongNote);
  w.ExpectSettled(first, {"Ann Lee", "Bob Local"});
}

TEST_P(ServerBehaviour, EditHere) {
  FirstSync();
  w.Edit("Bob Local", Person::HomeMobile, "555-0299");
  w.Edit("Ann Lee", Person::Email, "ann@example.com");
  const SyncResult result = w.Sync();
  EXPECT_NE(w.There("Bob Local").find("555-0299"), std::string::npos);
  EXPECT_NE(w.There("Ann Lee").find("ann@example.com"), std::string::npos);
  // The upload must put the new address into the card the server had, not build a fresh card from
  // the fields, or the photo would be lost.
  EXPECT_NE(w.There("Ann Lee").find(kPhoto), std::string::npos);
  w.ExpectSettled(result, {"Ann Lee", "Bob Local"});
}

TEST_P(ServerBehaviour, EditThere) {
  FirstSync();
  // This card has no NOTE line. Nothing was edited here, so the missing note has to empty the
  // field and not count as something to keep.
  w.server.Put(HrefOf(kAnnUid), Card(kAnnUid, "Ann Lee", "555-0142", kPhoto));
  const SyncResult result = w.Sync();
  EXPECT_EQ(w.Here("Ann Lee")[Person::HomeMobile], "555-0142");
  EXPECT_EQ(w.Here("Ann Lee")[Person::Notes], "");
  w.ExpectSettled(result, {"Ann Lee", "Bob Local"});
}

TEST_P(ServerBehaviour, DeletionHere) {
  FirstSync();
  w.Remove("Ann Lee");
  w.ExpectSettled(w.Sync(), {"Bob Local"});
}

// Bob remains, so the book is not emptied and the deletion is carried out; Sync runs with kHold,
// which would hold it back if Ann were the only contact.
TEST_P(ServerBehaviour, DeletionThere) {
  FirstSync();
  w.server.Delete(HrefOf(kAnnUid));
  w.ExpectSettled(w.Sync(), {"Bob Local"});
}

// Both sides change the same field from 555-0100. The server's 555-0222 wins the field and the
// number typed here is kept as a line in the notes, so neither is lost.
TEST_P(ServerBehaviour, Conflict) {
  FirstSync();
  w.Edit("Ann Lee", Person::HomeMobile, "555-0111");
  w.server.Put(HrefOf(kAnnUid), Card(kAnnUid, "Ann Lee", "555-0222", std::string(kPhoto) + "NOTE:" + kLongNote + "\r\n"));
  const SyncResult result = w.Sync();
  EXPECT_EQ(w.Here("Ann Lee")[Person::HomeMobile], "555-0222");
  // The field's name goes in front of the lost value, on a line of its own after the note that was
  // there.
  EXPECT_EQ(w.Here("Ann Lee")[Person::Notes], kLongNote + "\r\nHome Mobile: 555-0111");
  w.ExpectSettled(result, {"Ann Lee", "Bob Local"});
}

// A person, and a company with only its personal web page, which a
// company's card would give to the business page.
TEST_P(ServerBehaviour, NewContactHere) {
  FirstSync();
  w.doc.AddContact(Contact("Cy New", "555-0300"));
  Person acme = Contact("Acme");
  acme.Set(Person::WorkCompany, "Acme");
  acme.Set(Person::HomeWebPage, "https://acme.example/founder");
  w.doc.AddContact(acme);
  const SyncResult result = w.Sync();
  // Checked before ExpectSettled, whose own sync clears the log.
  EXPECT_EQ(w.server.Count("PUT"), 2u);
  // Read after the sync has taken its result in, so it shows that the round trip through a
  // company's card did not move the page to the business field.
  EXPECT_EQ(w.Here("Acme")[Person::HomeWebPage], "https://acme.example/founder");
  EXPECT_EQ(w.Here("Acme")[Person::WorkWebPage], "");
  w.ExpectSettled(result, {"Ann Lee", "Bob Local", "Cy New", "Acme"});
}

TEST_P(ServerBehaviour, QuietSync) {
  FirstSync();
  w.ExpectSettled(first, {"Ann Lee", "Bob Local"});
  const SyncResult quiet = w.Sync();
  // Nothing has changed on either side, so even a server without tokens or with rejected ones may
  // cost a listing, but no card is fetched.
  EXPECT_EQ(w.server.Count("REPORT addressbook-multiget"), 0u);
  EXPECT_TRUE(quiet.batches.empty());
  w.ExpectSettled(quiet, {"Ann Lee", "Bob Local"});
}

// The phone deletes a card just as the sync fetches the ones it changed.
TEST_P(ServerBehaviour, DeletionThereWhileFetching) {
  FirstSync();
  w.server.Put(HrefOf(kAnnUid), Card(kAnnUid, "Ann Lee", "555-0142"));
  // A second changed card in the same fetch: Ann's disappearance must not keep Dee from arriving,
  // not even where one missing card fails the whole request.
  w.server.Put(HrefOf("dee@phone"), Card("dee@phone", "Dee Phone", "555-0400"));
  bool once = true;
  // The fake server calls this with each request's name before answering. Returning kOk lets the
  // request go on, so the fetch meets a store from which Ann has just vanished.
  w.server.failure = [&](const std::string& request, bool&) {
    if (once && request.rfind("REPORT addressbook-multiget", 0) == 0) {
      // Only the first fetch triggers the deletion; a repeated one finds the store as it is.
      once = false;
      w.server.Delete(HrefOf(kAnnUid));
    }
    return DavStatus::kOk;
  };
  const SyncResult result = w.Sync();
  w.server.failure = nullptr;
  w.ExpectSettled(result, {"Bob Local", "Dee Phone"});
}

// A card another client wrote without a UID, edited here.
TEST_P(ServerBehaviour, EditHereOfACardWithoutUid) {
  FirstSync();
  // Put stores the card even where RequiresUid makes Create refuse one without a UID. The href is
  // not derived from a UID either, so the contact can be tied to its card only by the href.
  w.server.Put(std::string(kPath) + "eve.vcf", Card("", "Eve NoUid", "555-0500"));
  // Brings Eve in unedited, so that the change below is made to a contact that already has a card.
  w.Sync();
  w.Edit("Eve NoUid", Person::HomeMobile, "555-0599");
  const SyncResult result = w.Sync();
  EXPECT_NE(w.There("Eve NoUid").find("555-0599"), std::string::npos);
  w.ExpectSettled(result, {"Ann Lee", "Bob Local", "Eve NoUid"});
}

// Any field emptied here while the phone changed another: emptied on both
// sides afterwards.
TEST_P(ServerBehaviour, AFieldEmptiedHereStaysEmptyWhenThePhoneChangedAnother) {
  Person full;
  // Each field gets a value that names it, so text landing in the wrong field shows up in the
  // comparison.
  for (std::size_t f = 0; f < Person::kFieldCount; ++f) full.Set(f, std::string("Ann's ") + FieldName(f));
  full.Set(Person::DisplayName, "Ann Lee");
  const std::string phoneCard = CardWithFields(Card(kAnnUid, "Ann Lee", "", kPhoto), full, kAnnUid, CardVersion::k30);
  for (std::size_t f = 0; f < Person::kFieldCount; ++f) {
    if (f == Person::DisplayName) continue;  // the name the case finds Ann by
    // A new world for each field, so that no emptied field or merged note carries over into the
    // next round.
    World world(GetParam());
    world.server.Put(HrefOf(kAnnUid), phoneCard);
    world.Sync();
    world.Edit("Ann Lee", f, "");
    // The phone must change a field other than the emptied one, or this would be a conflict. When
    // HomeMobile is emptied, WorkPhone is changed; otherwise HomeMobile is.
    const std::size_t other = f == Person::HomeMobile ? Person::WorkPhone : Person::HomeMobile;
    Person changed = full;
    changed.Set(other, "555-0199");
    // The phone's card still has the field that was emptied here, as the phone knows nothing of
    // it. Only a comparison with the last synced card tells an emptied field from one the phone
    // filled in.
    world.server.Put(HrefOf(kAnnUid), CardWithFields(phoneCard, changed, kAnnUid, CardVersion::k30));
    const SyncResult result = world.Sync();
    Person expected = changed;
    expected.Set(f, "");
    EXPECT_EQ(Describe(world.Here("Ann Lee")), Describe(expected)) << FieldName(f);
    EXPECT_EQ(Describe(FieldsOfCard(world.There("Ann Lee"))), Describe(expected)) << FieldName(f);
    world.ExpectSettled(result, {"Ann Lee"});
  }
}

// Each switch makes the fake server do what its behaviour says, so that
// the cases above are run against it.
TEST(FakeDavServerBehaviours, EachSwitchDoesWhatItSays) {
  // The escaped form of the UID's "@", so that the DecodesHrefs check has something to see
  // decoded.
  const std::string href = std::string(kPath) + "ann%40x.vcf";
  const std::string card = Card("ann@x", "Ann Lee", "555-0100", "NOTE:" + kLongNote + "\r\n");
  const struct {
    const char* behaviour;
    std::function<void(FakeDavServer&)> check;
  } cases[] = {
      {"NoSyncCollection",
       [](FakeDavServer& s) {
         AddressBookState state;
         ASSERT_EQ(s.Describe(state), DavStatus::kOk);
         EXPECT_EQ(state.syncToken, "");
         ChangesSince changes;
         EXPECT_EQ(s.ChangesSinceToken("", changes), DavStatus::kUnsupported);
       }},
      {"MultigetFailsWhole",
       [&](FakeDavServer& s) {
         MultigetResult result;
         // One href exists and one does not; the failure covers both, and the card that exists is
         // not returned either.
         EXPECT_EQ(s.Multiget({href, std::string(kPath) + "gone.vcf"}, result), DavStatus::kNotFound);
         EXPECT_TRUE(result.cards.empty());
       }},
      {"NoEtagOnPut",
       [&](FakeDavServer& s) {
         // Starts with a value so that the check proves the server empties it, not merely that it
         // leaves it alone.
         std::string etag = "old";
         ASSERT_EQ(s.Create(std::string(kPath) + "b.vcf", Card("b", "Bob", ""), etag), DavStatus::kOk);
         EXPECT_EQ(etag, "");
         ASSERT_EQ(s.Update(href, s.Find(href)->etag, card, etag), DavStatus::kOk);
         EXPECT_EQ(etag, "");
       }},
      {"RewritesCards",
       [&](FakeDavServer& s) {
         const std::string stored = s.Find(href)->vcard;
         EXPECT_NE(stored, card);
         EXPECT_NE(stored.find("\r\nREV:"), std::string::npos) << stored;
         EXPECT_NE(stored.find("\r\n \r\n"), std::string::npos) << stored;  // an empty continuation line
         // The rewriting may change the text but not the fields; otherwise the sync cases would
         // fail because of the fake server itself.
         EXPECT_EQ(Describe(FieldsOfCard(stored)), Describe(FieldsOfCard(card)));
         std::size_t from = 0;
         for (std::size_t end = stored.find("\r\n"); end != std::string::npos; end = stored.find("\r\n", from)) {
           // Measures each line without its CRLF, the longest a folded vCard line should be.
           EXPECT_LE(end - from, 75u) << stored.substr(from, end - from);
           from = end + 2;
         }
       }},
      {"StaleTokenListsAll",
       [&](FakeDavServer& s) {
         ChangesSince changes;
         ASSERT_EQ(s.ChangesSinceToken("tok-1", changes), DavStatus::kOk);
         // The one card that was stored, listed although the token is not accepted.
         ASSERT_EQ(changes.changed.size(), 1u);
         EXPECT_TRUE(changes.removed.empty());
         EXPECT_FALSE(changes.token.empty());
       }},
      {"RejectsTokens",
       [](FakeDavServer& s) {
         ChangesSince changes;
         EXPECT_EQ(s.ChangesSinceToken("tok-1", changes), DavStatus::kTokenRejected);
       }},
      {"RequiresUid",
       [](FakeDavServer& s) {
         std::string etag;
         EXPECT_EQ(s.Create(std::string(kPath) + "e.vcf", Card("", "Eve", ""), etag), DavStatus::kServerError);
         EXPECT_EQ(s.Find(std::string(kPath) + "e.vcf"), nullptr);
       }},
      {"DecodesHrefs",
       [](FakeDavServer& s) {
         std::vector<CardRef> cards;
         ASSERT_EQ(s.ListCards(cards), DavStatus::kOk);
         ASSERT_EQ(cards.size(), 1u);
         EXPECT_EQ(cards[0].href, std::string(kPath) + "ann@x.vcf");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.behaviour);
    for (const Behaviour& behaviour : Behaviours()) {
      // The std::string makes this a comparison of text, not of pointers. A check runs only for a
      // behaviour of exactly the same name, so renaming one means renaming both.
      if (behaviour.name != std::string(c.behaviour)) continue;
      FakeDavServer server;
      behaviour.set(server);
      std::string etag;
      // Each check starts with this one card stored, sent through Create with a UID so that the
      // strict server takes it too.
      ASSERT_EQ(server.Create(href, card, etag), DavStatus::kOk);
      c.check(server);
    }
  }
}

// Runs each case once per behaviour and ends the test's name with that of the behaviour, as in
// Servers/ServerBehaviour.EditHere/NoEtagOnPut.
INSTANTIATE_TEST_SUITE_P(Servers, ServerBehaviour, ::testing::ValuesIn(Behaviours()),
                         [](const ::testing::TestParamInfo<Behaviour>& info) { return std::string(info.param.name); });

}  // namespace
