// The three-way merge of a contact's fields: a field emptied on one side
// is an edit like any other, whichever field it is.
#include <gtest/gtest.h>

#include <string>

#include "addressbook/sync/card_fields.h"
#include "addressbook/sync/contact_merge.h"

namespace {

using namespace zentalo::addressbook;
using namespace zentalo::addressbook::sync;
using F = Person::Field;

// Every field filled, as both sides had it at the last sync.
Person Base() {
  Person person;
  for (std::size_t f = 0; f < Person::kFieldCount; ++f) person.Set(f, std::string("was ") + FieldName(f));
  return person;
}

// A field other than `field` for the other side to edit.
std::size_t Other(std::size_t field) { return field == F::HomeMobile ? F::WorkPhone : F::HomeMobile; }

TEST(ContactMerge, AFieldEmptiedOnOneSideStaysEmptyWhenTheOtherEditedAnother) {
  struct Case {
    const char* what;
    bool emptiedHere;  // else emptied on the server, and the other field edited here
  };
  for (const Case c : {Case{"emptied here", true}, Case{"emptied there", false}}) {
    for (std::size_t f = 0; f < Person::kFieldCount; ++f) {
      const Person base = Base();
      Person emptied = base;
      emptied.Set(f, "");
      Person edited = base;
      edited.Set(Other(f), "555-0199");
      const Person& mine = c.emptiedHere ? emptied : edited;
      const Person& theirs = c.emptiedHere ? edited : emptied;
      bool conflicted = true;
      const Person merged = MergeFields(base, mine, theirs, conflicted);
      Person expected = base;
      expected.Set(f, "");
      expected.Set(Other(f), "555-0199");
      EXPECT_EQ(merged, expected) << c.what << " / " << FieldName(f);
      EXPECT_FALSE(conflicted) << c.what << " / " << FieldName(f);

      // And the card sent from the merge says so too.
      const std::string theirsCard = CardWithFields("", theirs, "u", CardVersion::k30);
      EXPECT_EQ(FieldsOfCard(CardWithFields(theirsCard, merged, "u", CardVersion::k30)), expected)
          << c.what << " / " << FieldName(f);
    }
  }
}

TEST(ContactMerge, BothSidesChangingOneFieldKeepTheServersAndNoteOurs) {
  struct Case {
    const char* what;
    std::size_t field;
    const char* ours;
    const char* notes;  // afterwards
  };
  const Case cases[] = {
      {"a number", F::HomeMobile, "555-0111", "was Notes\r\nHome Mobile: 555-0111"},
      {"the notes", F::Notes, "mine", "theirs\r\nNotes: mine"},
      {"emptied here, changed there", F::HomeMobile, "", "was Notes"},
  };
  for (const Case& c : cases) {
    const Person base = Base();
    Person mine = base;
    mine.Set(c.field, c.ours);
    Person theirs = base;
    theirs.Set(c.field, c.field == F::Notes ? "theirs" : "555-0222");
    bool conflicted = false;
    const Person merged = MergeFields(base, mine, theirs, conflicted);
    EXPECT_TRUE(conflicted) << c.what;
    if (c.field != F::Notes) {
      EXPECT_EQ(merged[c.field], "555-0222") << c.what;
    }
    EXPECT_EQ(merged[F::Notes], c.notes) << c.what;
  }
}

}  // namespace
