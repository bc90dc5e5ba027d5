/*
 * Checks the path of a caller lookup from command text to its two results, a log line and a
 * 64-byte datagram. The small tests pin down the steps by themselves: normalising a number,
 * recognising the verb, joining a name, packing the datagram. The table tests run LookUpCallerName
 * whole, with RecordingActions catching what comes out. The last tests turn to CallerNameIndex,
 * which keeps state between lookups: its answers are compared with a plain scan of all contacts,
 * and it must notice changes it is told of by Invalidate, by an observer call or by a different
 * contact count.
 */
#include "addressbook/shell/caller_lookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace zentalo::addressbook;

// Keeps log lines and datagrams apart, so that a test can demand one and the absence of the other.
class RecordingActions : public CallerLookupActions {
 public:
  std::vector<std::string> logs;
  std::vector<std::string> datagrams;
  void Log(const std::string& line) override { logs.push_back(line); }
  void Announce(const CallerNameDatagram& datagram) override {
    // Taken with its full size, so the zero bytes at the end are compared too.
    datagrams.emplace_back(datagram.data(), datagram.size());
  }
};

// Fields not listed stay as a new Person has them.
Person Contact(std::initializer_list<std::pair<std::size_t, const char*>> fields) {
  Person p;
  for (const auto& [field, text] : fields) p.Set(field, text);
  return p;
}

// Pads to the datagram's full size. The text must not exceed 64 bytes, as the subtraction is
// unsigned and would wrap to a huge count.
std::string Datagram(const std::string& text) { return text + std::string(64 - text.size(), '\0'); }

// Dots, slashes, letters and tabs stay in the result, so it may hold more than digits. Text made
// up only of removed characters gives an empty number, which the lookup takes as no number at all.
TEST(CallerLookup, NormaliseNumberRemovesOnlyBlanksPlusBracketsAndHyphens) {
  const std::pair<const char*, const char*> cases[] = {
      {"(555) 010-0100", "5550100100"},
      {"+1 (555) 010-0100", "15550100100"},
      {"555.010/0100 ext 12", "555.010/0100ext12"},
      {"555\t0100", "555\t0100"},  // only the blank is a blank
      {" - + ( ) ", ""},
      {"", ""},
  };
  for (const auto& [text, normalised] : cases) EXPECT_EQ(NormaliseNumber(text), normalised) << text;
}

TEST(CallerLookup, IncomingNumberIsTheWholeTextWithoutTheVerbNormalised) {
  // The blank after the verb is still there at this stage; normalising takes it out later.
  EXPECT_EQ(IncomingCallerText("LOOKUPCALLERNAME +44 20 7946 0958"), " +44 20 7946 0958");
  EXPECT_EQ(IncomingCallerNumber("LOOKUPCALLERNAME (555) 010-0100"), "5550100100");
  // The verb is removed wherever it stands, not just at the front: what remains is 555 0100 and
  // 77, joined to 555010077.
  EXPECT_EQ(IncomingCallerNumber("LOOKUPCALLERNAME 555 0100 LOOKUPCALLERNAME 77"), "555010077");
  EXPECT_EQ(IncomingCallerNumber("LOOKUPCALLERNAME 15550100100"), "15550100100");  // never cut
  EXPECT_EQ(IncomingCallerNumber("LOOKUPCALLERNAME "), "");
}

TEST(CallerLookup, CallerNameJoinsFirstMiddleAndLastWithTheirBlanks) {
  using P = Person;
  EXPECT_EQ(CallerName(Contact({{P::FirstName, "John"}, {P::MiddleName, "Q"}, {P::LastName, "Smith"}})),
            "John Q Smith");
  EXPECT_EQ(CallerName(Contact({{P::LastName, "Smith"}})), "Smith");
  // First and middle name each bring a blank of their own, whether or not something follows. This
  // is why the names expected further down read "Ann " but "Lee".
  EXPECT_EQ(CallerName(Contact({{P::FirstName, "John"}})), "John ");
  EXPECT_EQ(CallerName(Contact({{P::MiddleName, "Q"}})), "Q ");
  // Nickname and company do not count as a name here, so such a contact yields an empty one.
  EXPECT_EQ(CallerName(Contact({{P::Nickname, "Jo"}, {P::WorkCompany, "Acme"}})), "");
}

// Each case: the contacts in array order, the command text, and the name
// found (empty: "CallerNameNotFound").
struct MatchCase {
  const char* what;
  std::vector<Person> contacts;
  const char* command;
  const char* name;
};

TEST(CallerLookup, MatchRuleTable) {
  using P = Person;
  // The near misses show where matching stops. 5550100 ends (212) 555-0100 and so names its owner,
  // but in (555) 010-0100 it stands at the front, and names nobody. 0100 does end 555-0100, yet is
  // too short to count. +33 2 07 94 60 958 and +44 20 7946 0958 share the digits 2079460958 and
  // differ only in country. On the matching side, FLOWERS is read by the telephone keypad as
  // 3569377, and the leading 0 of 031 123 45 67 falls away against +41 31.
  const std::vector<MatchCase> cases = {
      {"stored 1-555-010-0100 names the caller (555) 010-0100",
       {Contact({{P::FirstName, "Ann"}, {P::WorkPhone, "1-555-010-0100"}})},
       "LOOKUPCALLERNAME (555) 010-0100",
       "Ann "},
      {"a London caller shown from the home line's international prefix",
       {Contact({{P::LastName, "Hale"}, {P::HomeMobile, "+44 20 7946 0958"}})},
       "LOOKUPCALLERNAME 011442079460958",
       "Hale"},
      {"a number stored with dots",
       {Contact({{P::FirstName, "Dot"}, {P::WorkFax, "555.010.0177"}})},
       "LOOKUPCALLERNAME 5550100177",
       "Dot "},
      {"a number stored with letters",
       {Contact({{P::LastName, "Flowers"}, {P::WorkPhone, "1-800-FLOWERS"}})},
       "LOOKUPCALLERNAME 18003569377",
       "Flowers"},
      {"a number stored with its national trunk prefix, the call shown in international form",
       {Contact({{P::LastName, "Bern"}, {P::WorkPhone, "031 123 45 67"}})},
       "LOOKUPCALLERNAME +41 31 123 45 67",
       "Bern"},
      {"an exact match later in the array wins over a shorter match before it",
       {Contact({{P::FirstName, "Al"}, {P::HomePhone, "(212) 555-0100"}}),
        Contact({{P::FirstName, "Bo"}, {P::WorkMobile, "555-0100"}})},
       "LOOKUPCALLERNAME 5550100",
       "Bo "},
      {"the same country and number wins over the same number without a country",
       {Contact({{P::FirstName, "Cy"}, {P::HomePhone, "(555) 010-0100"}}),
        Contact({{P::FirstName, "Di"}, {P::WorkPhone, "+1 555 010 0100"}})},
       "LOOKUPCALLERNAME +1 (555) 010-0100",
       "Di "},
      {"within a level the first contact in array order wins",
       {Contact({{P::FirstName, "Ed"}, {P::HomePhone, "555-010-0100"}}),
        Contact({{P::FirstName, "Flo"}, {P::HomePhone, "555-010-0100"}})},
       "LOOKUPCALLERNAME 5550100100",
       "Ed "},
      {"a local number that ends the stored one names its owner",
       {Contact({{P::LastName, "Lee"}, {P::WorkPhone, "(212) 555-0100"}})},
       "LOOKUPCALLERNAME 555-0100",
       "Lee"},
      {"digits merely inside a longer number name nobody",
       {Contact({{P::LastName, "Lee"}, {P::WorkPhone, "(555) 010-0100"}})},
       "LOOKUPCALLERNAME 5550100",
       ""},
      {"a short incoming number names nobody",
       {Contact({{P::LastName, "Lee"}, {P::HomePhone, "555-0100"}})},
       "LOOKUPCALLERNAME 0100",
       ""},
      {"another country's number with the same digits names nobody",
       {Contact({{P::LastName, "Lee"}, {P::HomePhone, "+44 20 7946 0958"}})},
       "LOOKUPCALLERNAME +33 2 07 94 60 958",
       ""},
      {"a contact with only a company is not named, and names nobody else",
       {Contact({{P::WorkCompany, "Acme"}, {P::WorkPhone, "555-0100"}}),
        Contact({{P::FirstName, "Later"}, {P::WorkPhone, "555-0100"}})},
       "LOOKUPCALLERNAME 5550100",
       ""},
      {"numbers outside the six fields are not looked at",
       {Contact({{P::FirstName, "Notes"}, {P::Notes, "5550100"}}),
        Contact({{P::FirstName, "Fax"}, {P::HomeFax, "555-0100"}})},
       "LOOKUPCALLERNAME 5550100",
       "Fax "},
      {"the last of the six fields counts too",
       {Contact({{P::FirstName, "Eve"}, {P::HomePhone, "555-0000"}, {P::WorkMobile, "555-0100"}})},
       "LOOKUPCALLERNAME 5550100",
       "Eve "},
      {"no contacts", {}, "LOOKUPCALLERNAME 5550100", ""},
  };
  for (const MatchCase& c : cases) {
    RecordingActions actions;
    // A new index for each case, so no numbers from the previous contacts are left in it.
    CallerNameIndex index;
    LookUpCallerName(c.command, c.contacts, zentalo::Windows1252(), index, actions);
    const std::string name = c.name;
    if (name.empty()) {
      EXPECT_EQ(actions.logs, std::vector<std::string>{"CallerNameNotFound"}) << c.what;
      EXPECT_TRUE(actions.datagrams.empty()) << c.what;
    } else {
      EXPECT_EQ(actions.logs, std::vector<std::string>{"CallerNameFound:  " + name}) << c.what;
      // The datagram carries the caller's number as it came in, normalised, and not the stored
      // one: for the first case 5550100100, though the contact has 1-555-010-0100.
      const std::string number = IncomingCallerNumber(c.command);
      EXPECT_EQ(actions.datagrams, std::vector<std::string>{Datagram("zpl: CALLERNAME " + number + " " + name)})
          << c.what;
    }
  }
}

TEST(CallerLookup, EmptyNumberDoesNothing) {
  const std::vector<Person> contacts = {Contact({{Person::FirstName, "Ann"}, {Person::HomePhone, "555"}})};
  // One command has no number, the other only characters that normalising removes. Neither may
  // even log CallerNameNotFound.
  for (const char* command : {"LOOKUPCALLERNAME", "LOOKUPCALLERNAME  ( - ) +"}) {
    RecordingActions actions;
    CallerNameIndex index;
    LookUpCallerName(command, contacts, zentalo::Windows1252(), index, actions);
    EXPECT_TRUE(actions.logs.empty()) << command;
    EXPECT_TRUE(actions.datagrams.empty()) << command;
  }
}

TEST(CallerLookup, OnlyTheExactVerbIsTheCommand) {
  EXPECT_TRUE(IsLookupCallerNameCommand("LOOKUPCALLERNAME 5550100"));
  // Space before the verb is accepted and a number is not required; case and the end of the word
  // are strict.
  EXPECT_TRUE(IsLookupCallerNameCommand("\tLOOKUPCALLERNAME"));
  EXPECT_FALSE(IsLookupCallerNameCommand("lookupcallername 5550100"));
  EXPECT_FALSE(IsLookupCallerNameCommand("LOOKUPCALLERNAMEX 5550100"));
  EXPECT_FALSE(IsLookupCallerNameCommand("CLOSE"));
  EXPECT_FALSE(IsLookupCallerNameCommand(""));
}

TEST(CallerLookup, DatagramIsSixtyFourBytesZeroFilled) {
  CallerNameDatagram datagram;
  // Filled with a visible character first, so that the zeros after the text must come from the
  // builder. The text takes 36 bytes here, which leaves 28 to be zeroed.
  datagram.fill('x');
  ASSERT_TRUE(BuildCallerNameDatagram("5550100", "John Q Smith", zentalo::Windows1252(), datagram));
  const std::string expected = "zpl: CALLERNAME 5550100 John Q Smith";
  EXPECT_EQ(std::string(datagram.data(), 64), expected + std::string(64 - expected.size(), '\0'));
}

// Its reader takes the name in the code page: a character it has becomes
// its byte, one it lacks "?", and a name cut at the end loses no half of
// a character.
TEST(CallerLookup, TheNameTravelsInTheCodePage) {
  struct Case {
    const char* what;
    std::string name;
    std::string sent;
  } cases[] = {
      {"Latin", "Jos\xC3\xA9 N\xC3\xBA\xC3\xB1" "ez", "Jos\xE9 N\xFA\xF1" "ez"},
      {"Cyrillic", "\xD0\x94\xD0\xBC\xD0\xB8\xD1\x82\xD1\x80\xD0\xB8\xD0\xB9", "???????"},
      {"an emoji", "Ann \xF0\x9F\x98\x80", "Ann ?"},
  };
  // One "?" stands for one character, not one byte: seven Cyrillic letters of two bytes each give
  // seven, and the four-byte emoji gives one.
  for (const Case& c : cases) {
    CallerNameDatagram datagram;
    ASSERT_TRUE(BuildCallerNameDatagram("5550100", c.name, zentalo::Windows1252(), datagram)) << c.what;
    const std::string expected = "zpl: CALLERNAME 5550100 " + c.sent;
    EXPECT_EQ(std::string(datagram.data(), 64), expected + std::string(64 - expected.size(), '\0')) << c.what;
  }
  // 40 two-byte letters where 39 bytes are left: 39 whole letters.
  std::string name;
  for (int i = 0; i < 40; ++i) name += "\xC3\xA9";
  CallerNameDatagram datagram;
  ASSERT_TRUE(BuildCallerNameDatagram("5550100", name, zentalo::Windows1252(), datagram));
  // The text before the name takes 24 bytes, and 39 letters bring it to 63, ahead of the closing
  // zero. The name has to be converted before it is cut: 39 bytes of its UTF-8 form would hold 19
  // letters and half of another.
  EXPECT_EQ(std::string(datagram.data(), 64), "zpl: CALLERNAME 5550100 " + std::string(39, '\xE9') + '\0');
}

TEST(CallerLookup, LongNamesAreCutSoThatTheDatagramStaysWellFormed) {
  const std::string name(80, 'N');
  // The datagram: the number whole, the name cut, the last byte zero.
  CallerNameDatagram datagram;
  const std::string number = "5550100100";
  ASSERT_TRUE(BuildCallerNameDatagram(number, name, zentalo::Windows1252(), datagram));
  const std::string text = "zpl: CALLERNAME " + number + " ";
  // With a ten-digit number the text before the name is 27 bytes, so 36 letters of the name fit
  // before the last byte.
  EXPECT_EQ(std::string(datagram.data(), 64), text + std::string(63 - text.size(), 'N') + '\0');

  // A number that leaves room for one character of the name still goes
  // out; a longer one would have to be cut, so nothing is sent.
  ASSERT_TRUE(BuildCallerNameDatagram(std::string(45, '9'), name, zentalo::Windows1252(), datagram));
  // 16 bytes of fixed text, 45 digits and a blank make 62, so one letter fits before the closing
  // zero.
  EXPECT_EQ(std::string(datagram.data(), 64), "zpl: CALLERNAME " + std::string(45, '9') + " N" + '\0');
  // One digit more fills all 63 bytes before any of the name, and the builder refuses.
  EXPECT_FALSE(BuildCallerNameDatagram(std::string(46, '9'), name, zentalo::Windows1252(), datagram));
  // An empty name is refused as well, however much room there is.
  EXPECT_FALSE(BuildCallerNameDatagram("5550100", "", zentalo::Windows1252(), datagram));
}

TEST(CallerLookup, ALongNameIsLoggedCutAndANumberTooLongIsNotAnnounced) {
  // Dots stay in the announced number, but are no part of the number.
  const std::string number = "555" + std::string(50, '.') + "0100";
  const std::vector<Person> contacts = {
      Contact({{Person::FirstName, "Ann"}, {Person::HomePhone, "555-0100"}})};
  RecordingActions actions;
  CallerNameIndex index;
  // The announced number keeps its dots and is 57 characters long, which with the 16 bytes before
  // it is already past 63. Matching reads it as 5550100 and finds Ann, so the log line appears
  // although no datagram can be built.
  LookUpCallerName("LOOKUPCALLERNAME " + number, contacts, zentalo::Windows1252(), index, actions);
  EXPECT_EQ(actions.logs, std::vector<std::string>{"CallerNameFound:  Ann "});
  EXPECT_TRUE(actions.datagrams.empty());
}

TEST(CallerLookup, SocketFailureLines) {
  // The error number follows the text directly, without a blank.
  EXPECT_EQ(SocketStartFailLogLine(10091), "DLLSocketWSAFail10091");
  EXPECT_EQ(SocketOpenFailLogLine(10047), "DLLSocketAllocFail10047");
}

// The scan the lookup is defined by: every number of every contact
// compared, the best level winning, the first contact within a level.
std::size_t ScanForCaller(const std::vector<Person>& contacts, const std::string& incoming) {
  using zentalo::phone::NumberMatch;
  // The comparison below holds only while an index that was given no home reads numbers as this
  // region does, since prefixes such as 011 and 1- depend on it.
  const zentalo::phone::PhoneRegion& home = zentalo::phone::UnitedStates();
  const zentalo::phone::PhoneNumber number = zentalo::phone::ReadPhoneNumber(incoming, home);
  std::size_t found = CallerNameIndex::kNoContact;
  NumberMatch best = NumberMatch::kNone;
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    for (std::size_t field : kCallerNumberFields) {
      const NumberMatch level =
          zentalo::phone::MatchNumbers(number, zentalo::phone::ReadPhoneNumber(contacts[i][field], home), home);
      // Strictly greater keeps the first contact within a level, and lets kNone pick nobody. It
      // relies on the levels of NumberMatch rising from worse to better.
      if (level > best) {
        best = level;
        found = i;
      }
    }
  }
  return found;
}

TEST(CallerNameIndex, AgreesWithTheScanOnManyNumbers) {
  // A fixed seed, so that a failing number turns up again on the next run.
  std::uint32_t seed = 7;
  // The seed is updated first, then a value from 0 to 999 is taken from its upper bits, as the low
  // bits of such a generator repeat after few steps. The unsigned product may wrap.
  auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) % 1000u; };
  auto digits = [&](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s.push_back(static_cast<char>('0' + next() % 3));
    return s;
  };
  // Few digits, so that numbers share their ends; written in many ways.
  const char* prefixes[] = {"", "1-", "+1 ", "+44 ", "011 44 ", "0", "(2) "};
  // Three digits, a hyphen and four to seven more follow the prefix. The order in which the parts
  // call next is up to the compiler; the test needs no particular numbers, as the scan judges
  // whatever comes out.
  auto number = [&] { return std::string(prefixes[next() % 7]) + digits(3) + "-" + digits(4 + next() % 4); };
  std::vector<Person> contacts(300);
  for (Person& p : contacts) {
    p.Set(Person::FirstName, "F");
    for (std::size_t field : kCallerNumberFields) {
      // About a third of the fields are filled, so empty ones are met as well.
      if (next() % 3 == 0) p.Set(field, number());
    }
  }
  // One index serves all the lookups over unchanged contacts, so the later ones also test numbers
  // made ready by earlier ones.
  CallerNameIndex index;
  for (int i = 0; i < 600; ++i) {
    const std::string incoming = number();
    // Numbers that nobody has are compared too: both sides must then give kNoContact.
    EXPECT_EQ(index.Find(contacts, incoming), ScanForCaller(contacts, incoming)) << incoming;
  }
}

TEST(CallerNameIndex, RebuildsAfterTheDocumentToldOfAChange) {
  std::vector<Person> contacts = {Contact({{Person::FirstName, "Ann"}, {Person::HomePhone, "555-0100"}}),
                                   Contact({{Person::FirstName, "Bob"}, {Person::HomePhone, "555-0199"}})};
  CallerNameIndex index;
  EXPECT_EQ(index.Find(contacts, "5550199"), 1u);

  // Unannounced, a change in place is not seen: the numbers stay ready,
  // and what they find is read as it stands now.
  contacts[1].Set(Person::HomePhone, "555-0222");
  EXPECT_EQ(index.Find(contacts, "5550222"), CallerNameIndex::kNoContact);
  // The old number still leads to Bob, but his field no longer holds it, so an outdated index
  // misses a caller here and does not name the wrong one.
  EXPECT_EQ(index.Find(contacts, "5550199"), CallerNameIndex::kNoContact);

  // Every kind of change the document tells rebuilds at the next lookup.
  const ContactsChange::Kind kinds[] = {ContactsChange::Kind::kAllReplaced, ContactsChange::Kind::kAdded,
                                        ContactsChange::Kind::kChanged, ContactsChange::Kind::kRemoved};
  std::string number = "555-0300";
  for (ContactsChange::Kind kind : kinds) {
    // Counts up the last digit, 555-0301 to 555-0304. Each round needs a number not seen before,
    // or a hit would not prove that the index was rebuilt.
    number[7] = static_cast<char>(number[7] + 1);
    contacts[0].Set(Person::WorkPhone, number);
    // Called through the observer interface, the way a document reaches it.
    ContactsObserver& observer = index;
    observer.OnContactsChanged(ContactsChange{kind, 1});
    EXPECT_EQ(index.Find(contacts, number), 0u) << static_cast<int>(kind);
  }
  // Bob's unannounced change from above is found now: a rebuild reads all contacts, not just the
  // one that changed.
  EXPECT_EQ(index.Find(contacts, "5550222"), 1u);

  // Announced by Invalidate.
  contacts[0].Set(Person::WorkPhone, "555-0222");
  index.Invalidate();
  // Both contacts have this number now, and the first in the array wins.
  EXPECT_EQ(index.Find(contacts, "5550222"), 0u);

  // A contact added or removed is seen by the count as well.
  contacts.erase(contacts.begin());
  // No change is announced here. The count going from two to one is enough, and Bob has moved up
  // to position 0.
  EXPECT_EQ(index.Find(contacts, "5550222"), 0u);
  EXPECT_EQ(index.Find(contacts, "5550100"), CallerNameIndex::kNoContact);
}

TEST(CallerNameIndex, FollowsADocumentAsItsObserver) {
  struct NoFiles : ContactFileSystem {
    bool ReadWhole(const std::string&, std::string&, std::string&) override { return false; }
    bool ReplaceWhole(const std::string&, const std::string&, std::string&) override { return true; }
    void DiscardUnfinishedSave(const std::string&) override {}
    CopyResult CopyIfAbsent(const std::string&, const std::string&, std::string&) override {
      return CopyResult::kCopied;
    }
    bool CreateEmptyIfMissing(const std::string&, std::string&) override { return true; }
  } files;
  struct NoHost : DocumentHost {
    void ShowError(const std::string&) override {}
    void Log(const std::string&) override {}
  } host;
  AddressDoc doc(files, host);
  CallerNameIndex index;
  doc.AddObserver(&index);
  doc.AddContact(Contact({{Person::FirstName, "Ann"}, {Person::HomePhone, "555-0100"}}));
  EXPECT_EQ(index.Find(doc.contacts(), "5550100"), 0u);
  // ReplaceContact counts contacts from 1, while Find returns positions from 0, so this is the
  // contact found at 0 above.
  doc.ReplaceContact(1, Contact({{Person::FirstName, "Ann"}, {Person::HomePhone, "555-0111"}}));
  EXPECT_EQ(index.Find(doc.contacts(), "5550100"), CallerNameIndex::kNoContact);
  // The count stayed at one, so only the document's notice can have made the index read the new
  // number.
  EXPECT_EQ(index.Find(doc.contacts(), "5550111"), 0u);
  // The index is declared after the document and so destroyed before it; taken out here, it leaves
  // no dangling pointer behind.
  doc.RemoveObserver(&index);
}

}  // namespace
