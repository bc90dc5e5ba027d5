// What the planner decides for each side's state of one contact, and when
// it holds deletions: the rules of "nothing lost, nothing doubled", apart
// from any request.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addressbook/sync/card_fields.h"
#include "addressbook/sync/dav_href.h"
#include "addressbook/sync/sync_plan.h"

namespace {

using namespace zentalo::addressbook;
using namespace zentalo::addressbook::sync;
using Kind = SyncAction::Kind;

// Card() stores Ann's card under this path, and the listings for kSame, kChanged, kGone and
// kNoCard name the same one, so the planner recognises them as news of the card it knows.
const char kHref[] = "/ab/ann.vcf";

std::string AnnCard(const std::string& mobile, const std::string& uid = "ann", const std::string& name = "Ann Lee") {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\nFN:" + name + "\r\nTEL;TYPE=CELL:" + mobile +
         "\r\nEND:VCARD\r\n";
}

// The default ETag equals the one There::kSame lists, which is what makes that card unchanged. An
// empty ETag stands for a card no server has confirmed.
SyncedCardPtr Card(const std::string& vcard, const std::string& etag = "\"e1\"") {
  return std::make_shared<const SyncedCard>(SyncedCard{"ann", kHref, etag, vcard});
}

// kEditedLikeThere makes the very change that There::kChanged lists. kSentNoAnswer has an href but
// neither card text nor ETag, and kRefused is a new contact whose present fields were already
// turned down.
enum class Here { kNone, kNew, kSynced, kEdited, kEditedLikeThere, kRemoved, kRemovedUnsent, kSentNoAnswer, kRefused };
// kNothing means that the listing of changes is silent about the contact, which is not a deletion;
// only kGone reports one.
enum class There { kNothing, kSame, kChanged, kGone, kNewCard, kNewSameName, kNewUnderOurId, kNoCard };

struct Case {
  const char* name;
  Here here;
  There there;
  bool firstSync;
  std::vector<Kind> expected;
};

// Takes one case through the planner in the order a sync does: the listing, the fetched cards,
// then everything left. The kinds are joined in that order, so the expected lists test the order
// of actions too.
std::vector<Kind> Plan(const Case& c) {
  SyncInput input;
  // The token marks a state that has synced before. A first sync has neither the token nor Bob,
  // and only then does an equal name join a new contact to a new card.
  if (!c.firstSync) input.state.syncToken = "tok-1";
  // Bob, synced and unchanged on both sides, keeps the book from reading
  // as emptied when Ann is gone there.
  Person bob = FieldsOfCard(AnnCard("555-0200", "bob", "Bob Stone"));
  // His href is not the /ab/bob.vcf that kNewCard lists, so that card must come in as a new
  // contact although it has the same UID.
  bob.SetCard(std::make_shared<const SyncedCard>(SyncedCard{"bob", "/ab/bob-synced.vcf", "\"b1\"",
                                                            AnnCard("555-0200", "bob", "Bob Stone")}));
  bob.SetId(NewContactId());
  if (!c.firstSync) input.contacts.push_back(bob);
  const std::string base = AnnCard("555-0100");
  Person ann = FieldsOfCard(base);
  // A fixed id, because kNewUnderOurId lists a card whose href and UID are both made from this
  // text.
  ann.SetId(ContactIdOfText("0f8fad5b-d9cb-469f-a165-70867728950e"));
  switch (c.here) {
    case Here::kNone:
      break;
    case Here::kNew:
    case Here::kRefused:
      input.contacts.push_back(ann);
      // The digest is taken from the same fields the contact has now, so nothing has changed since
      // the refusal and the expected plan is empty.
      if (c.here == Here::kRefused) input.state.refused.push_back(RefusedUpload{ann.id(), FieldsDigest(ann)});
      break;
    case Here::kSynced:
    case Here::kEdited:
    case Here::kEditedLikeThere:
      if (c.here == Here::kEdited) ann.Set(Person::Notes, "met in Oslo");
      if (c.here == Here::kEditedLikeThere) ann.Set(Person::HomeMobile, "555-0199");
      // The card keeps the base text while the fields may have moved on, and that difference is
      // the edit. For kEditedLikeThere the card says 555-0100 and the contact 555-0199.
      ann.SetCard(Card(base));
      input.contacts.push_back(ann);
      break;
    case Here::kSentNoAnswer:
      // With no card text to compare and no ETag, only the listing can tell whether the upload
      // arrived: listed, the server's card is taken; not listed, the contact is sent again.
      ann.SetCard(Card(std::string(), std::string()));
      input.contacts.push_back(ann);
      break;
    case Here::kRemoved:
      // A removed contact is no longer among the contacts; its last card in the state is all that
      // is left to delete it by.
      input.state.removed.push_back(*Card(base));
      break;
    case Here::kRemovedUnsent:
      // Without an ETag the card is not known to have reached the server, so the planner has only
      // to forget it and asks for no deletion there.
      input.state.removed.push_back(*Card(base, std::string()));
      break;
  }
  std::vector<CardRef> changed;
  std::vector<std::string> gone;
  std::vector<CardData> cards;
  // Puts a card both in the listing and in the stock that a fetch may draw from, with one ETag for
  // both.
  const auto list = [&](const std::string& href, const std::string& vcard, const std::string& etag) {
    changed.push_back(CardRef{href, etag});
    cards.push_back(CardData{href, etag, vcard});
  };
  switch (c.there) {
    case There::kNothing:
      break;
    case There::kSame:
      // The contact sent without an answer has an empty ETag, so the one listed here is new to it
      // and its card has to be fetched.
      list(kHref, base, c.here == Here::kSentNoAnswer ? "\"e2\"" : "\"e1\"");
      break;
    case There::kChanged:
      list(kHref, AnnCard("555-0199"), "\"e2\"");
      break;
    case There::kGone:
      gone.push_back(kHref);
      break;
    case There::kNewCard:
      list("/ab/bob.vcf", AnnCard("555-0200", "bob", "Bob Stone"), "\"e9\"");
      break;
    case There::kNewSameName:
      list("/ab/other.vcf", AnnCard("555-0100", "other"), "\"e9\"");
      break;
    case There::kNewUnderOurId:
      // Both the href and the UID carry Ann's id, which lets the planner see its own earlier
      // upload although the contact has no card.
      list("/ab/0f8fad5b-d9cb-469f-a165-70867728950e.vcf", AnnCard("555-0100", ann.id().Text()), "\"e9\"");
      break;
    case There::kNoCard:
      // The new ETag gets the page fetched like any changed card; only its text shows that it is
      // none, and Ann must stay as she is.
      list(kHref, "<html><body>Internal Server Error</body></html>", "\"e2\"");
      break;
  }
  SyncPlanner planner(input);
  // False says that this is a list of changes, not the whole book, so a card it leaves out counts
  // as unchanged. With true, as in the test of held deletions, it would count as deleted.
  const std::vector<std::string> fetch = planner.TakeListing(changed, gone, false);
  std::vector<CardData> fetched;
  for (const CardData& card : cards) {
    // Hands over only what the planner asked for. If it failed to ask for a changed card, the
    // expected kTakeServer or kAddHere would be missing from the result.
    for (const std::string& href : fetch) {
      if (href == card.href) fetched.push_back(card);
    }
  }
  std::vector<Kind> kinds;
  // Fetched cards come before the rest, which is why the case of two people with one name expects
  // kAddHere first and kUpload second.
  for (const SyncAction& action : planner.PlanFetched(fetched)) kinds.push_back(action.kind);
  for (const SyncAction& action : planner.PlanTheRest()) kinds.push_back(action.kind);
  return kinds;
}

TEST(SyncPlan, EachSidesStateOfAContactHasOneOutcome) {
  const std::vector<Case> cases = {
      {"new here", Here::kNew, There::kNothing, false, {Kind::kUpload}},
      {"unchanged on both sides", Here::kSynced, There::kNothing, false, {}},
      {"our own card listed back as we have it", Here::kSynced, There::kSame, false, {}},
      {"changed there", Here::kSynced, There::kChanged, false, {Kind::kTakeServer}},
      {"changed here", Here::kEdited, There::kNothing, false, {Kind::kUpload}},
      {"changed on both sides: merged and sent", Here::kEdited, There::kChanged, false, {Kind::kUpload}},
      {"changed on both sides alike", Here::kEditedLikeThere, There::kChanged, false, {Kind::kTakeServer}},
      {"deleted there", Here::kSynced, There::kGone, false, {Kind::kDeleteHere}},
      {"deleted there, edited here: kept and sent anew", Here::kEdited, There::kGone, false,
       {Kind::kKeepHere, Kind::kUpload}},
      {"deleted here", Here::kRemoved, There::kNothing, false, {Kind::kDeleteThere}},
      {"deleted here, changed there: back", Here::kRemoved, There::kChanged, false, {Kind::kAddHere}},
      {"deleted on both sides", Here::kRemoved, There::kGone, false, {Kind::kForgetRemoved}},
      {"deleted here before it reached the server", Here::kRemovedUnsent, There::kNothing, false,
       {Kind::kForgetRemoved}},
      {"new there", Here::kNone, There::kNewCard, false, {Kind::kAddHere}},
      {"a first sync: the same person on both sides", Here::kNew, There::kNewSameName, true, {Kind::kTakeServer}},
      {"a later sync: the same name is two people", Here::kNew, There::kNewSameName, false,
       {Kind::kAddHere, Kind::kUpload}},
      {"sent by a sync whose end was never saved", Here::kNew, There::kNewUnderOurId, false, {Kind::kTakeServer}},
      {"sent without an answer, there now", Here::kSentNoAnswer, There::kSame, false, {Kind::kTakeServer}},
      {"sent without an answer, not listed", Here::kSentNoAnswer, There::kNothing, false, {Kind::kUpload}},
      {"an answer that is no card", Here::kSynced, There::kNoCard, false, {Kind::kReport}},
      {"refused as it is", Here::kRefused, There::kNothing, false, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Plan(c), c.expected) << c.name;
}

// `synced` contacts with cards, `gone` of them deleted on the server
// (`edited` of those edited here), `removed` more deleted here; `listed`
// cards in a whole listing.
struct HoldCase {
  const char* name;
  int synced;
  int gone;
  // Edits go to the contacts with the lowest numbers, and so do the deletions there, so edited
  // contacts are among the deleted ones as long as this is not more than `gone`.
  int edited;
  int removed;
  int listed;
  HeldDeletions decision;
  // The held counts are what the planner reports as waiting; the two counts after them are actions
  // it really planned. A held deletion must show up in the first and not in the second.
  std::size_t heldServer;
  std::size_t heldLocal;
  int deletedHere;
  int keptHere;
};

TEST(SyncPlan, DeletionsAreHeldWhenTheyAreManyOrEmptyTheBookAndOnlyThey) {
  // Half of a book, 5 of 10, goes through, but 5 of 6 is held. Emptying a book is held however
  // small it is, 3 of 3 or 1 of 1. Deletions of edited contacts do not count, since those contacts
  // are kept anyway.
  const std::vector<HoldCase> cases = {
      {"a few deleted there", 10, 2, 0, 0, 8, HeldDeletions::kHold, 0, 0, 2, 0},
      {"half deleted there", 10, 5, 0, 0, 5, HeldDeletions::kHold, 0, 0, 5, 0},
      {"most deleted there", 6, 5, 0, 0, 1, HeldDeletions::kHold, 5, 0, 0, 0},
      {"an emptied book, small", 3, 3, 0, 0, 0, HeldDeletions::kHold, 3, 0, 0, 0},
      {"an emptied book, one contact", 1, 1, 0, 0, 0, HeldDeletions::kHold, 1, 0, 0, 0},
      {"all gone but edited here: nothing would go", 6, 6, 6, 0, 0, HeldDeletions::kHold, 0, 0, 0, 6},
      {"most deleted there, confirmed", 6, 5, 0, 0, 1, HeldDeletions::kConfirm, 0, 0, 5, 0},
      {"most deleted there, refused", 6, 5, 0, 0, 1, HeldDeletions::kRefuse, 0, 0, 0, 5},
      {"most deleted here", 1, 0, 0, 6, 7, HeldDeletions::kHold, 0, 6, 0, 0},
      {"most deleted here, confirmed", 1, 0, 0, 6, 7, HeldDeletions::kConfirm, 0, 0, 0, 0},
  };
  for (const HoldCase& c : cases) {
    SyncInput input;
    input.state.ctag = "\"c1\"";
    std::vector<CardRef> listing;
    for (int i = 0; i < c.synced; ++i) {
      const std::string uid = "s" + std::to_string(i);
      Person person = FieldsOfCard(AnnCard("555-01" + std::to_string(10 + i), uid, "Name " + std::to_string(i)));
      auto card = std::make_shared<const SyncedCard>(SyncedCard{uid, "/ab/" + uid + ".vcf", "\"e\"",
                                                                AnnCard("555-01" + std::to_string(10 + i), uid,
                                                                        "Name " + std::to_string(i))});
      // Changes the contact after its card text was made, so that the two differ and the planner
      // sees an edit.
      if (i < c.edited) person.Set(Person::Notes, "edited");
      person.SetCard(card);
      person.SetId(NewContactId());
      input.contacts.push_back(person);
      // Contacts from number `gone` on are listed with the ETag they already have, so nothing
      // needs fetching; those before are simply absent.
      if (i >= c.gone) listing.push_back(CardRef{card->href, card->etag});
    }
    for (int i = 0; i < c.removed; ++i) {
      const std::string uid = "r" + std::to_string(i);
      input.state.removed.push_back(SyncedCard{uid, "/ab/" + uid + ".vcf", "\"e\"", AnnCard("555-0100", uid)});
      // Contacts deleted here are still on the server, so a whole listing names them too.
      listing.push_back(CardRef{"/ab/" + uid + ".vcf", "\"e\""});
    }
    // In these rows `listed` is synced minus gone plus removed, as in 1 - 0 + 6 = 7, so nothing is
    // cut. A new row has to keep to that: a smaller number drops cards from the end, a larger one
    // adds empty entries.
    listing.resize(static_cast<std::size_t>(c.listed));
    input.held = c.decision;
    SyncPlanner planner(input);
    // True makes this a whole listing: a synced card it does not name has been deleted on the
    // server.
    planner.TakeListing(listing, {}, true);
    int deletedHere = 0;
    int keptHere = 0;
    for (const SyncAction& action : planner.PlanTheRest()) {
      deletedHere += action.kind == Kind::kDeleteHere;
      keptHere += action.kind == Kind::kKeepHere;
    }
    EXPECT_EQ(planner.serverDeletionsHeld(), c.heldServer) << c.name;
    // Deletions to be made on the server are checked only through this count. The last row,
    // confirmed, therefore expects zeros throughout.
    EXPECT_EQ(planner.localDeletionsHeld(), c.heldLocal) << c.name;
    EXPECT_EQ(deletedHere, c.deletedHere) << c.name;
    EXPECT_EQ(keptHere, c.keptHere) << c.name;
  }
}

TEST(SyncPlan, HrefsAreComparedAsTheServersPaths) {
  struct HrefCase {
    const char* href;
    const char* canonical;
  };
  // Escapes are decoded only where the character may stand plainly in a path: %40, %2d and %7E
  // are, while %2f stays, with upper-case digits, because a decoded slash would split the name.
  // Scheme, host and port are dropped, and a percent sign without two hex digits is left alone.
  const HrefCase cases[] = {
      {"/ab/ann@x.vcf", "/ab/ann@x.vcf"},
      {"/ab/ann%40x.vcf", "/ab/ann@x.vcf"},
      {"/ab/a%2db%7Ec.vcf", "/ab/a-b~c.vcf"},
      {"/ab/a%2fb%20c.vcf", "/ab/a%2Fb%20c.vcf"},
      {"https://dav.example.com:443/ab/ann%40x.vcf", "/ab/ann@x.vcf"},
      {"/ab/100%.vcf", "/ab/100%.vcf"},
      {"/ab/%4", "/ab/%4"},
  };
  for (const HrefCase& c : cases) EXPECT_EQ(CanonicalHref(c.href), c.canonical) << c.href;

  // A listing that names a card twice, or ours in another spelling.
  SyncInput input;
  input.state.syncToken = "tok-1";
  Person ann = FieldsOfCard(AnnCard("555-0100"));
  ann.SetCard(std::make_shared<const SyncedCard>(SyncedCard{"ann", "/ab/ann%40x.vcf", "\"e1\"", AnnCard("555-0100")}));
  input.contacts.push_back(ann);
  SyncPlanner planner(input);
  // Ann's two spellings meet in one canonical href with an equal ETag, so she is not fetched. Bob
  // is listed with two ETags and still asked for once.
  EXPECT_EQ(planner.TakeListing({{"/ab/ann@x.vcf", "\"e1\""}, {"/ab/bob.vcf", "\"e1\""}, {"/ab/bob.vcf", "\"e2\""}},
                                {}, false),
            std::vector<std::string>{"/ab/bob.vcf"});
}

TEST(SyncPlan, AVCardIsOneWhateverItsLineEnds) {
  EXPECT_TRUE(IsVCardText("BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\n"));
  // A byte order mark, blank lines before the card, lower case and a missing last line end are all
  // accepted.
  EXPECT_TRUE(IsVCardText("\xEF\xBB\xBF\r\n  \nbegin:vcard\nFN:A\nend:vcard"));
  EXPECT_FALSE(IsVCardText(""));
  EXPECT_FALSE(IsVCardText("<html><body>BEGIN:VCARD</body></html>"));
  // A card without its END line is rejected, so one cut off on its way is not taken for a shorter
  // card.
  EXPECT_FALSE(IsVCardText("BEGIN:VCARD\r\nFN:A\r\n"));
}

}  // namespace
