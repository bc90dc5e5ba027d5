#include "addressbook/contacts/contact_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/store/tests/diskless_document.h"

namespace {

using namespace zentalo::addressbook;

Person Make(std::initializer_list<std::pair<Person::Field, const char*>> fields) {
  Person person;
  for (const auto& [field, text] : fields) person.Set(field, text);
  return person;
}

TEST(ContactFilter, EveryWordMustBeInSomeFieldCaseAccentsAndPhoneDigitsIgnored) {
  const Person jose = Make({{Person::FirstName, "Jos\xE9"},
                            {Person::LastName, "\xD1" "u\xF1" "ez"},
                            {Person::WorkJobTitle, "Plumber"},
                            {Person::HomeStreet, "12 Maple Avenue\r\nBack door"},
                            {Person::HomePhone, "(555) 010-4477"},
                            {Person::HomeZip, "02139"},
                            {Person::Notes, "Fixed the boiler"}});
  struct Case {
    const char* filter;
    bool matches;
  } cases[] = {
      {"", true},                       // no filter shows every contact
      {"   ", true},
      {"jose", true},                   // accents and case ignored
      {"JOS\xC9", true},
      {"nunez", true},
      {"plumber maple", true},          // each word in a field of its own
      {"maple plumber", true},
      {"plumber oak", false},           // every word must be found
      {"avenue back", true},            // both lines of a street
      {"5550104477", true},             // the digits of a phone number
      {"010-4477", true},
      {"(555)010", true},
      {"+555.010", true},
      {"0104478", false},
      {"+15550104477", true},           // the country code's 1, as the caller lookup drops it
      {"1-555-010-4477", true},
      {"25550104477", false},           // another leading digit is part of the number
      {"155501044770", false},
      {"4477x", false},                 // a word with letters is text, not digits
      {"boiler", true},                 // the notes count too
      {"02139", true},                  // digits found as text in a field that is no phone
      {"555 jose", true},
      {"jo-se", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ContactMatches(jose, ParseFilterWords(c.filter)), c.matches) << c.filter;
  }
}

TEST(ContactFilter, FoldsTheLatinLettersOfTheAnsiCodePage) {
  EXPECT_EQ(FoldForFilter("\xC0\xC1\xC2\xC3\xC4\xC5\xE0\xE5"), "aaaaaaaa");
  EXPECT_EQ(FoldForFilter("\xC7\xE7\xC8\xEB\xCC\xEF\xD2\xF6\xD8\xF8\xD9\xFC\xDD\xFF\x9F"), "cceeiioooouuyyy");
  EXPECT_EQ(FoldForFilter("\x8A\x9A\x8E\x9E"), "sszz");
  EXPECT_EQ(FoldForFilter("\xC6\xD0\xDE\x8C\xDF"), "\xE6\xF0\xFE\x9C\xDF");
  EXPECT_EQ(FoldForFilter("ABC xyz 123 \xD7"), "abc xyz 123 \xD7");
}


class ContactFilterFollowing : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Ann", "Bob", "Anna", "Cy"}) document.contacts().push_back(Make({{Person::FirstName, name}}));
    document.AddObserver(&filter);
  }
  std::vector<std::uint32_t> Shown() const {
    std::vector<std::uint32_t> shown;
    for (std::uint32_t n = 1; n <= document.contacts().size(); ++n) {
      if (filter.Shows(n)) shown.push_back(n);
    }
    return shown;
  }
  NoFiles files;
  NoHost host;
  AddressDoc document{files, host};
  ContactFilter filter{document};
};

TEST_F(ContactFilterFollowing, ShowsMatchesAndKeepsNewAndChangedContactsUntilTheTextChanges) {
  using Numbers = std::vector<std::uint32_t>;
  EXPECT_FALSE(filter.active());
  EXPECT_EQ(Shown(), (Numbers{1, 2, 3, 4}));
  EXPECT_TRUE(filter.SetText("an"));
  EXPECT_EQ(Shown(), (Numbers{1, 3}));
  EXPECT_EQ(filter.ShownCount(), 2u);
  EXPECT_FALSE(filter.SetText("an "));  // the same words: nothing to do

  document.AddContact(Make({{Person::FirstName, "Zed"}}));
  document.ReplaceContact(1, Make({{Person::FirstName, "Eve"}}));
  EXPECT_EQ(Shown(), (Numbers{1, 3, 5}));  // neither matches, both stay
  document.RemoveContact(2);                // later numbers move up
  EXPECT_EQ(Shown(), (Numbers{1, 2, 4}));
  EXPECT_EQ(filter.ShownCount(), 3u);
  EXPECT_EQ(filter.TotalCount(), 4u);

  EXPECT_TRUE(filter.SetText("ann"));  // a new text filters everything again
  EXPECT_EQ(Shown(), (Numbers{2}));
  EXPECT_TRUE(filter.SetText("a"));
  EXPECT_EQ(Shown(), (Numbers{2}));
  document.NoteAllContactsReplaced(false);  // an import or another file: filtered anew
  EXPECT_EQ(Shown(), (Numbers{2}));
  EXPECT_TRUE(filter.SetText(""));
  EXPECT_EQ(Shown(), (Numbers{1, 2, 3, 4}));
}

TEST_F(ContactFilterFollowing, TypingOnGivesWhatFilteringFromScratchGives) {
  document.contacts().push_back(Make({{Person::HomePhone, "555-1234"}, {Person::Notes, "-"}}));
  document.contacts().push_back(Make({{Person::Notes, "5a"}}));
  document.contacts().push_back(Make({{Person::WorkPhone, "(555) 123-4567"}}));
  const char* const kTyped[] = {"a",   "an",   "ann",    "ann b",      "-",           "-5",          "5",
                                "5a",  "55",   "555-",   "555-12",     "1555123456",  "15551234567", "155512345678"};
  for (const char* text : kTyped) {
    filter.SetText(text);
    ContactFilter fresh(document);
    fresh.SetText(text);
    for (std::uint32_t n = 1; n <= document.contacts().size(); ++n) {
      EXPECT_EQ(filter.Shows(n), fresh.Shows(n)) << text << " contact " << n;
    }
  }
}

TEST(ContactFilterStatus, SaysHowManyOfHowMany) { EXPECT_EQ(FilterStatusText(3, 120), "3 of 120 contacts"); }

}  // namespace
