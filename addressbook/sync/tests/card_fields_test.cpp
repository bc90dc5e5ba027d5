// A server's card and a contact's fields both ways: the way back gives the
// contact exactly, and whatever has no field goes back as it came.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addressbook/contacts/tests/contact_text.h"
#include "addressbook/contacts/vcard_export.h"
#include "addressbook/sync/card_fields.h"

namespace {

using namespace zentalo::addressbook;
using namespace zentalo::addressbook::sync;
using F = Person::Field;

// A server's card and lines of it that no field is made of.
struct Fixture {
  const char* name;
  std::string card;
  std::vector<std::string> untouched;
};

const std::string kPhoto =
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDB\r\n"
    " kSEw8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/2wBDAQkJCQwLDBgN\r\n"
    " DRgyIRwhMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjL/wAARCAABAA==\r\n";

std::vector<Fixture> Fixtures() {
  return {
      {"iPhone",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//iPhone OS 17.4//EN\r\n"
       "N:Appleseed;John;Q.;Dr.;Jr.\r\nFN:Dr. John Q. Appleseed Jr.\r\nORG:Apple Inc.;Engineering;\r\n"
       "TITLE:Engineer\r\nEMAIL;type=INTERNET;type=HOME;type=pref:john@example.com\r\n"
       "EMAIL;type=INTERNET;type=WORK:john@work.example\r\n"
       "item1.TEL;type=pref:+1 (408) 555-0100\r\nitem1.X-ABLabel:_$!<Mobile>!$_\r\n"
       "TEL;type=HOME;type=VOICE:+1 408 555 0101\r\nTEL;type=WORK;type=VOICE:+1 408 555 0102\r\n"
       "TEL;type=CELL;type=VOICE:+1 408 555 0103\r\nTEL;type=CELL;type=VOICE:+1 408 555 0104\r\n"
       "item2.ADR;type=HOME;type=pref:;;1 Infinite Loop;Cupertino;CA;95014;United States\r\n"
       "item2.X-ABADR:us\r\nBDAY;value=date:1970-01-01\r\n"
       "IMPP;X-SERVICE-TYPE=Skype;type=HOME;type=pref:skype:johnq\r\n" +
           kPhoto + "NOTE:Met at a conference\\, 2019\\nSecond line\r\nEND:VCARD\r\n",
       {"PRODID:-//Apple Inc.//iPhone OS 17.4//EN\r\n", "EMAIL;type=INTERNET;type=WORK:john@work.example\r\n",
        "item1.X-ABLabel:_$!<Mobile>!$_\r\n", "TEL;type=CELL;type=VOICE:+1 408 555 0104\r\n", "item2.X-ABADR:us\r\n",
        "BDAY;value=date:1970-01-01\r\n", "IMPP;X-SERVICE-TYPE=Skype;type=HOME;type=pref:skype:johnq\r\n", kPhoto}},
      {"Google",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Schmidt\r\nN:Schmidt;Anna;;;\r\n"
       "EMAIL;TYPE=INTERNET;TYPE=HOME:anna@example.org\r\nTEL;TYPE=CELL:+49 151 5550100\r\n"
       "TEL;TYPE=WORK:+49 30 5550100\r\nTEL:+49 30 5550199\r\n"
       "ADR;TYPE=HOME:;;Hauptstra\xC3\x9F" "e 5;Berlin;;10115;Deutschland\r\nitem1.ORG:Beispiel GmbH\r\n"
       "item1.X-ABLabel:\r\nitem2.URL:https://anna.example.org\r\nitem2.X-ABLabel:_$!<HomePage>!$_\r\n"
       "BDAY:1985-04-12\r\nCATEGORIES:myContacts,Friends\r\nEND:VCARD\r\n",
       {"item1.X-ABLabel:\r\n", "item2.X-ABLabel:_$!<HomePage>!$_\r\n", "BDAY:1985-04-12\r\n",
        "CATEGORIES:myContacts,Friends\r\n"}},
      {"Nextcloud 3.0",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Sabre//Sabre VObject 4.5.4//EN\r\nUID:8a1f4c2e-77b0\r\n"
       "FN:\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9 \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\r\n"
       "N:\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2;\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9;;;\r\n"
       "ADR;TYPE=WORK:PO Box 12;;\xD1\x83\xD0\xBB. \xD0\xA2\xD0\xB2\xD0\xB5\xD1\x80\xD1\x81\xD0\xBA\xD0\xB0\xD1\x8F\\, 7;"
       "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0;;125009;\xD0\xA0\xD0\xBE\xD1\x81\xD1\x81\xD0\xB8\xD1\x8F\r\n"
       "EMAIL;TYPE=HOME:dima@example.ru\r\nTEL;TYPE=\"HOME,VOICE\":+7 495 555-01-00\r\n"
       "X-NEXTCLOUD-CIRCLE:team\r\nREV;VALUE=DATE-AND-OR-TIME:20240101T120000Z\r\nEND:VCARD\r\n",
       {"PRODID:-//Sabre//Sabre VObject 4.5.4//EN\r\n", "UID:8a1f4c2e-77b0\r\n", "X-NEXTCLOUD-CIRCLE:team\r\n",
        "REV;VALUE=DATE-AND-OR-TIME:20240101T120000Z\r\n"}},
      {"Nextcloud 4.0",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nPRODID:-//Nextcloud Contacts v6.0.0\r\nUID:c0ffee-4\r\n"
       "FN:\xE6\x9D\xB1\xE4\xBA\xAC \xE5\xA4\xAA\xE9\x83\x8E\r\nN:\xE6\x9D\xB1\xE4\xBA\xAC;\xE5\xA4\xAA\xE9\x83\x8E;;;\r\n"
       "TEL;TYPE=\"cell\":+81 90-5550-0100\r\nTEL;VALUE=uri;TYPE=\"work,voice\":tel:+81-3-5550-0100;ext=12\r\n"
       "EMAIL;TYPE=work:taro@example.jp\r\n"
       "ADR;TYPE=home;LABEL=\"1-1 Chiyoda\\nTokyo\":;;1-1 Chiyoda;Tokyo;;100-0001;Japan\r\n"
       "ORG:\xE4\xBE\x8B\xE7\xA4\xBE;Dev;Team 2\r\nIMPP:xmpp:taro@example.jp\r\n"
       "NOTE:\xE9\x95\xB7\xE3\x81\x84\xE6\xB3\xA8\xE8\xA8\x98\xE3\x81\xAF\xE3\x81\x93\xE3\x81\x93\xE3\x81\xA7\xE6\x8A\x98"
       "\xE3\x82\x8A\xE8\xBF\x94\xE3\x81\x95\xE3\x82\x8C\xE3\x82\x8B\xE3\x80\x82\xE9\x95\xB7\xE3\x81\x84\xE6\xB3\xA8\r\n"
       " \xE8\xA8\x98\xE3\x81\xAF\xE3\x81\x93\xE3\x81\x93\xE3\x81\xA7\r\n"
       "REV:20240101T000000Z\r\nEND:VCARD\r\n",
       {"IMPP:xmpp:taro@example.jp\r\n", "REV:20240101T000000Z\r\n", "UID:c0ffee-4\r\n"}},
      {"grouped, unknown X-",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nguy\xE1\xBB\x85n;An;V\xC4\x83n;;\r\nFN:Nguy\xE1\xBB\x85n V\xC4\x83n An\r\n"
       "item3.EMAIL;type=INTERNET:an@example.vn\r\nitem3.X-ABLabel:Zalo\r\n"
       "item4.TEL:+84 28 5550 0100\r\nitem4.X-ABLabel:work fax\r\n"
       "X-MS-OL-DEFAULT-POSTAL-ADDRESS:0\r\nitem5.X-CUSTOM;X-PARAM=\"a;b\":keep me\\, exactly\r\n"
       "X-ANNIVERSARY:2010-10-10\r\nEND:VCARD\r\n",
       {"item3.X-ABLabel:Zalo\r\n", "item4.X-ABLabel:work fax\r\n", "X-MS-OL-DEFAULT-POSTAL-ADDRESS:0\r\n",
        "item5.X-CUSTOM;X-PARAM=\"a;b\":keep me\\, exactly\r\n", "X-ANNIVERSARY:2010-10-10\r\n"}},
  };
}

// Changes to a card's contact, each a few fields set (empty: emptied).
struct Change {
  const char* name;
  FieldValues fields;
};

const std::string kLongNote = std::string(70, 'n') + "\xC3\xA9\xE6\x9D\xB1\xF0\x9F\x98\x80" + std::string(90, ',');

std::vector<Change> Changes() {
  return {
      {"renamed", {{F::FirstName, "Zo\xC3\xAB"}, {F::LastName, "\xC3\x85ngstr\xC3\xB6m"}, {F::DisplayName, "Zo\xC3\xAB \xC3\x85."}}},
      {"emptied",
       {{F::Email, ""}, {F::HomeMobile, ""}, {F::WorkPhone, ""}, {F::HomeStreet, ""}, {F::HomeCity, ""},
        {F::HomeZip, ""}, {F::HomeState, ""}, {F::HomeCountry, ""}, {F::WorkCompany, ""}, {F::WorkDept, ""},
        {F::Notes, ""}, {F::HomeWebPage, ""}}},
      {"newly filled",
       {{F::WorkFax, "+1 555 0199"}, {F::HomeWebPage, "https://home.example/a,b;c"}, {F::WorkOffice, "B2"},
        {F::Nickname, "Zo"}, {F::WorkDept, "R&D; Labs, North"}, {F::WorkStreet, "Dock 4\r\nGate 2"},
        {F::WorkCountry, "Ireland"}, {F::HomeFax, "tel:+1-555-0142"}, {F::WorkMobile, "+1 555 0143,77"}}},
      {"awkward text",
       {{F::Notes, "one\r\ntwo, three; four\\five " + kLongNote}, {F::WorkJobTitle, "Lead; QA, \\ ops"},
        {F::HomeStreet, "Main St 1\r\nApt 2"}, {F::MiddleName, "de la"}, {F::Email, "a;b@example.com"}}},
      {"display name emptied", {{F::DisplayName, ""}, {F::FirstName, "Mai"}}},
      {"only the department", {{F::WorkCompany, ""}, {F::WorkDept, "Sales"}}},
      {"address edited beside its box", {{F::WorkCity, "Kazan"}, {F::WorkStreet, "New St 9\r\nPO Box 12"}}},
  };
}

Person Changed(Person person, const FieldValues& fields) {
  for (const auto& [field, value] : fields) person.Set(field, value);
  return person;
}

TEST(CardFields, UnchangedContactGivesTheCardBackByteForByte) {
  for (const Fixture& fixture : Fixtures()) {
    const Person person = FieldsOfCard(fixture.card);
    EXPECT_EQ(CardWithFields(fixture.card, person, "other-uid", CardVersion::k40), fixture.card) << fixture.name;
  }
}

TEST(CardFields, ReadingTheCardBackGivesTheContactAndKeepsTheRest) {
  std::vector<Change> changes = Changes();
  changes.push_back({"everything emptied", {}});
  for (std::size_t f = 0; f < Person::kFieldCount; ++f) changes.back().fields.push_back({F(f), ""});
  for (const Fixture& fixture : Fixtures()) {
    for (const Change& change : changes) {
      const Person wanted = Changed(FieldsOfCard(fixture.card), change.fields);
      const std::string card = CardWithFields(fixture.card, wanted, "other-uid", CardVersion::k30);
      const Person back = FieldsOfCard(card);
      EXPECT_EQ(back, wanted) << fixture.name << " / " << change.name << "\n got:      " << Describe(back)
                              << "\n expected: " << Describe(wanted) << "\n" << card;
      for (const std::string& line : fixture.untouched) {
        EXPECT_NE(card.find(line), std::string::npos) << fixture.name << " / " << change.name << " lost " << line;
      }
      // A card that had no UID gets the one given.
      const std::string uid = UidOfCard(fixture.card);
      EXPECT_EQ(UidOfCard(card), uid.empty() ? "other-uid" : uid) << fixture.name;
      // Changing the card again to the same contact changes nothing.
      EXPECT_EQ(CardWithFields(card, wanted, "", CardVersion::k30), card) << fixture.name << " / " << change.name;
    }
  }
}

// Lines of the shape every version takes: CR LF, at most 75 octets, a
// fold never inside a character.
void ExpectWellFormed(const std::string& card, const std::string& what) {
  std::size_t from = 0;
  while (from < card.size()) {
    const std::size_t end = card.find("\r\n", from);
    ASSERT_NE(end, std::string::npos) << what << ": no CR LF at the end";
    const std::string line = card.substr(from, end - from);
    EXPECT_LE(line.size(), 75u) << what << ": " << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << what;
    if (!line.empty() && line[0] == ' ') {
      EXPECT_NE(static_cast<unsigned char>(line[1]) & 0xC0, 0x80u) << what << ": a character cut at a fold";
    }
    from = end + 2;
  }
}

TEST(CardFields, NewCardInEitherVersion) {
  const Person person = Contact({{F::FirstName, "\xE5\xA4\xAA\xE9\x83\x8E"}, {F::LastName, "\xE6\x9D\xB1\xE4\xBA\xAC"},
                                 {F::DisplayName, "\xE6\x9D\xB1\xE4\xBA\xAC \xE5\xA4\xAA\xE9\x83\x8E"},
                                 {F::HomeMobile, "+81 90"}, {F::Notes, std::string(40, 'x') + kLongNote}});
  struct Case {
    CardVersion version;
    const char* head;
  };
  for (const Case& c : {Case{CardVersion::k30, "3.0"}, Case{CardVersion::k40, "4.0"}}) {
    const std::string card = CardWithFields("", person, "uid-1", c.version);
    EXPECT_EQ(card.rfind(std::string("BEGIN:VCARD\r\nVERSION:") + c.head +
                             "\r\nUID:uid-1\r\nFN:\xE6\x9D\xB1\xE4\xBA\xAC \xE5\xA4\xAA\xE9\x83\x8E\r\nN:"
                             "\xE6\x9D\xB1\xE4\xBA\xAC;\xE5\xA4\xAA\xE9\x83\x8E;;;\r\n",
                         0),
              0u)
        << card;
    EXPECT_EQ(card.substr(card.size() - 11), "END:VCARD\r\n");
    ExpectWellFormed(card, c.head);
    EXPECT_EQ(FieldsOfCard(card), person) << card;
    EXPECT_EQ(UidOfCard(card), "uid-1");
  }
  // Every field at once, each as awkward as it gets.
  Person full;
  for (std::size_t f = 0; f < Person::kFieldCount; ++f) full.Set(f, std::string(FieldName(f)) + ", ;\\\r\n" + kLongNote);
  full.Set(F::HomePhone, "tel:+1");
  const std::string card = CardWithFields("", full, "u", CardVersion::k40);
  ExpectWellFormed(card, "full");
  EXPECT_EQ(FieldsOfCard(card), full) << Describe(FieldsOfCard(card)) << "\n" << Describe(full);
}

// FN stays in the card: the display name, or what the names make of a
// contact without one, marked so that it reads back as no display name.
TEST(CardFields, FullNameIsTheDisplayNameOrMadeOfTheNames) {
  struct Case {
    const char* name;
    std::string card;
    FieldValues fields;
    std::string fullNameLine;
  };
  const std::string johnDerived = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;John;;;\r\nFN;DERIVED=TRUE:John Smith\r\nEND:VCARD\r\n";
  const std::vector<Case> cases = {
      {"no FN, no display name", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;John;;;\r\nEND:VCARD\r\n",
       {{F::Email, "j@x"}}, "FN;DERIVED=TRUE:John Smith\r\n"},
      {"display name cleared", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;John;;;\r\nFN:Johnny\r\nEND:VCARD\r\n",
       {{F::DisplayName, ""}}, "FN;DERIVED=TRUE:John Smith\r\n"},
      {"names changed, FN made of them", johnDerived, {{F::FirstName, "Jane"}}, "FN;DERIVED=TRUE:Jane Smith\r\n"},
      {"made FN given a display name", johnDerived, {{F::DisplayName, "John Smith"}}, "FN:John Smith\r\n"},
      {"only a company", "", {{F::WorkCompany, "Acme"}}, "FN;DERIVED=TRUE:Acme\r\n"},
      {"nothing to make it of", "", {{F::Email, "a@b"}}, "FN:\r\n"},
      {"display name kept when the names change",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;John;;;\r\nFN:John Smith\r\nEND:VCARD\r\n", {{F::FirstName, "Jon"}},
       "FN:John Smith\r\n"},
  };
  for (const Case& c : cases) {
    const Person wanted = Changed(FieldsOfCard(c.card), c.fields);
    const std::string card = CardWithFields(c.card, wanted, "u", CardVersion::k30);
    EXPECT_NE(card.find("\r\n" + c.fullNameLine), std::string::npos) << c.name << "\n" << card;
    EXPECT_EQ(FieldsOfCard(card), wanted) << c.name << "\n" << card;
  }
  // Another client renaming the card without minding the mark: its FN is
  // a display name again.
  EXPECT_EQ(FieldsOfCard("BEGIN:VCARD\r\nN:Smith;Jane;;;\r\nFN;DERIVED=TRUE:John Smith\r\nEND:VCARD\r\n")[F::DisplayName],
            "John Smith");
}

// The mapping: the first property for a field fills it, as the import
// places it; nothing goes to the notes.
TEST(CardFields, FieldsAsTheImportPlacesThem) {
  struct Case {
    const char* name;
    std::string body;
    FieldValues fields;
  };
  const std::vector<Case> cases = {
      {"preferred number first", "TEL;TYPE=CELL:1\r\nTEL;TYPE=CELL,PREF:2\r\nTEL;TYPE=CELL:3\r\n",
       {{F::HomeMobile, "2"}, {F::WorkMobile, "1"}}},
      {"label says fax", "item1.TEL:5\r\nitem1.X-ABLabel:Work Fax\r\n", {{F::WorkFax, "5"}}},
      {"tel link", "TEL;VALUE=uri:tel:+1-555-0100;ext=7\r\n", {{F::HomePhone, "+1-555-0100,7"}}},
      {"untyped address to the free side", "ADR;TYPE=HOME:;;a;;;;\r\nADR:;;b;;;;\r\nADR:;;c;;;;\r\n",
       {{F::HomeStreet, "a"}, {F::WorkStreet, "b"}}},
      {"street with its box", "ADR;TYPE=WORK:Box 1;Suite 2;Road 3;;;;\r\n", {{F::WorkStreet, "Road 3\r\nSuite 2\r\nBox 1"}}},
      {"units after the company", "ORG:Acme;Sales;;EMEA\r\n", {{F::WorkCompany, "Acme"}, {F::WorkDept, "Sales, EMEA"}}},
      {"first note only, prefix stays out", "N:Lee;Ann;;Dr.;\r\nNOTE:a\r\nNOTE:b\r\n",
       {{F::LastName, "Lee"}, {F::FirstName, "Ann"}, {F::Notes, "a"}}},
      {"company's home page", "N:;;;;\r\nFN:Acme\r\nORG:Acme\r\nURL;TYPE=HOME:http://a\r\n",
       {{F::DisplayName, "Acme"}, {F::WorkCompany, "Acme"}, {F::WorkWebPage, "http://a"}}},
      {"base64 and unknown skipped", "EMAIL;ENCODING=b:YUBi\r\nX-EMAIL:c@d\r\nEMAIL:e@f\r\n", {{F::Email, "e@f"}}},
      {"office", "X-ZENTALO-OFFICE:B2\r\n", {{F::WorkOffice, "B2"}}},
  };
  for (const Case& c : cases) {
    const std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\n" + c.body + "END:VCARD\r\n";
    EXPECT_EQ(FieldsOfCard(card), Contact(c.fields)) << c.name << ": " << Describe(FieldsOfCard(card));
  }
}

TEST(CardFields, Uid) {
  struct Case {
    std::string card;
    std::string uid;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"BEGIN:VCARD\r\nFN:x\r\nEND:VCARD\r\n", ""},
      {"BEGIN:VCARD\r\nUID:abc\r\nEND:VCARD\r\n", "abc"},
      {"BEGIN:VCARD\nUID:urn:uuid:1\\,2\nEND:VCARD\n", "urn:uuid:1,2"},
      {"BEGIN:VCARD\r\nUID:0123456789\r\n abcdef\r\nEND:VCARD\r\n", "0123456789abcdef"},
      {"BEGIN:VCARD\r\nUID:abc\\n\r\n", "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(UidOfCard(c.card), c.uid) << c.card;
}

// Cards no server should send: read as far as they go, and the card made
// from one is whole and reads back to the contact.
TEST(CardFields, BrokenCardsKeepWhatCanBeKept) {
  struct Case {
    const char* name;
    std::string card;
    FieldValues fields;
  };
  const std::vector<Case> cases = {
      {"empty", "", {}},
      {"no END", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nX-A:1", {{F::DisplayName, "Ann"}}},
      {"no BEGIN", "FN:Ann\r\nEMAIL:a@b\r\n", {{F::DisplayName, "Ann"}, {F::Email, "a@b"}}},
      {"LF only, folded", "BEGIN:VCARD\nVERSION:3.0\nFN:An\n n\nNOTE:a\n\tb\nEND:VCARD\n",
       {{F::DisplayName, "Ann"}, {F::Notes, "ab"}}},
      {"quoted-printable 2.1",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=\r\nan;;;\r\n"
       "NOTE;QUOTED-PRINTABLE:a=0D=0Ab\\c\r\nTEL;HOME;VOICE:1\r\nEND:VCARD\r\n",
       {{F::LastName, "M\xC3\xBCller"}, {F::FirstName, "Jan"}, {F::Notes, "a\r\nb\\c"}, {F::HomePhone, "1"}}},
      {"not UTF-8", "BEGIN:VCARD\r\nFN:J\xF6rg\r\nEND:VCARD\r\n", {{F::DisplayName, "J\xEF\xBF\xBDrg"}}},
      {"card in a card", "BEGIN:VCARD\r\nFN:Out\r\nAGENT:\r\nBEGIN:VCARD\r\nFN:In\r\nEMAIL:in@x\r\nEND:VCARD\r\nEND:VCARD\r\n",
       {{F::DisplayName, "Out"}}},
  };
  const FieldValues edits = {{F::Notes, "new\r\nnote; \\ ,"}, {F::FirstName, "J\xC3\xBCrgen"}, {F::HomePhone, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(FieldsOfCard(c.card), Contact(c.fields)) << c.name << ": " << Describe(FieldsOfCard(c.card));
    const Person wanted = Changed(FieldsOfCard(c.card), edits);
    const std::string card = CardWithFields(c.card, wanted, "u", CardVersion::k30);
    EXPECT_EQ(card.rfind("BEGIN:VCARD\r\n", 0), 0u) << c.name;
    EXPECT_EQ(card.substr(card.size() - 11), "END:VCARD\r\n") << c.name;
    ExpectWellFormed(card, c.name);
    EXPECT_EQ(FieldsOfCard(card), wanted) << c.name << "\n" << card;
  }
}

}  // namespace

namespace {

using namespace zentalo::addressbook;
using namespace zentalo::addressbook::sync;

// The vCard export writes a synced contact as its server's card with the
// fields applied, and any other contact as the export always has.
TEST(SyncedCardExport, ASyncedContactGoesOutAsTheServersCard) {
  const std::string serverCard =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ann-1\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\nTEL;TYPE=CELL:555-0100\r\n"
      "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQEASABI\r\nBDAY:1980-04-01\r\nEND:VCARD\r\n";
  std::vector<Person> contacts(2);
  contacts[0] = FieldsOfCard(serverCard);
  contacts[0].Set(Person::HomeMobile, "555-0199");
  contacts[0].SetCard(std::make_shared<const SyncedCard>(SyncedCard{"ann-1", "/ab/ann-1.vcf", "\"1\"", serverCard}));
  contacts[1].Set(Person::LastName, "Local");
  std::string out;
  WriteVCards(contacts, out, AppendSyncedCard);
  const std::size_t second = out.find("BEGIN:VCARD", 1);
  ASSERT_NE(second, std::string::npos);
  const std::string first = out.substr(0, second);
  EXPECT_EQ(first, CardWithFields(serverCard, contacts[0], "ann-1", CardVersion::k30));
  EXPECT_NE(first.find("PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQEASABI\r\n"), std::string::npos);
  EXPECT_NE(first.find("555-0199"), std::string::npos);
  std::string plain;
  WriteVCards({contacts[1]}, plain);
  EXPECT_EQ(out.substr(second), plain);
}

}  // namespace

namespace {

using namespace zentalo::addressbook;
using namespace zentalo::addressbook::sync;
using F = Person::Field;

// The kinds of contact a card is read differently for: a person's, and a
// company's (no name of a person, the company as its full name), whose
// first web page the reading gives to the business page.
struct Kind {
  const char* name;
  FieldValues fields;
};
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = {
      {"person", {{F::FirstName, "Ann"}, {F::LastName, "Lee"}}},
      {"company", {{F::WorkCompany, "Acme"}}},
      {"company named as itself", {{F::WorkCompany, "Acme"}, {F::DisplayName, "Acme"}}},
  };
  return kinds;
}

Person WithField(const Kind& kind, std::size_t field, const std::string& value) {
  Person person = Contact(kind.fields);
  person.Set(field, value);
  return person;
}

// Each of the 29 fields alone beside what makes the kind, in a new card
// and in a card of another kind made a contact of this one (a company given
// a person's name, a person's names cleared): it reads back as itself.
TEST(CardFields, EveryFieldReadsBackAsItselfForAPersonAndACompany) {
  for (const Kind& kind : Kinds()) {
    for (std::size_t f = 0; f < Person::kFieldCount; ++f) {
      const std::string value = std::string("x ") + FieldName(f);
      const Person wanted = WithField(kind, f, value);
      for (CardVersion version : {CardVersion::k30, CardVersion::k40}) {
        const std::string card = CardWithFields("", wanted, "u", version);
        EXPECT_EQ(FieldsOfCard(card), wanted) << kind.name << " / " << FieldName(f) << "\n" << card;
      }
      for (const Kind& was : Kinds()) {
        const std::string before = CardWithFields("", WithField(was, f, value), "u", CardVersion::k30);
        const std::string card = CardWithFields(before, wanted, "u", CardVersion::k30);
        EXPECT_EQ(FieldsOfCard(card), wanted) << was.name << " made " << kind.name << " / " << FieldName(f) << "\n"
                                              << card;
      }
    }
  }
}

// A phone's company card gives its one page to the business page, as the
// import does; given a person's name, the contact keeps it there.
TEST(CardFields, APhonesCompanyPageStaysTheBusinessPageWhenTheCompanyGetsAName) {
  const std::string phone =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:Acme\r\nORG:Acme\r\nitem1.URL;type=HOME;type=pref:http://a\r\n"
      "item1.X-ABLabel:_$!<HomePage>!$_\r\nEND:VCARD\r\n";
  const Person company = FieldsOfCard(phone);
  ASSERT_EQ(company[F::WorkWebPage], "http://a");
  for (const FieldValues& change : std::vector<FieldValues>{{{F::FirstName, "Ann"}},
                                                            {{F::FirstName, "Ann"}, {F::HomeWebPage, "http://h"}},
                                                            {{F::LastName, "Lee"}, {F::WorkWebPage, "http://w"}}}) {
    Person wanted = company;
    for (const auto& [field, value] : change) wanted.Set(field, value);
    const std::string card = CardWithFields(phone, wanted, "u", CardVersion::k30);
    EXPECT_EQ(FieldsOfCard(card), wanted) << Describe(FieldsOfCard(card)) << "\n" << card;
    EXPECT_NE(card.find("item1.X-ABLabel:_$!<HomePage>!$_\r\n"), std::string::npos) << card;
  }
}

}  // namespace
