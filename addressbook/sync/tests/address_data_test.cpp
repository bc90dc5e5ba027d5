/*
 * Tests the two steps from the text a server sends to a card that can be used: CardFromAddressData
 * sets the line ends right, and IsVcard tells whether a text is a card at all. Each test is a
 * table walked by one loop, and the description in a row is printed when that row fails. The tests
 * share no state, so a new case is just a new row.
 */
#include <gtest/gtest.h>

#include <string>

#include "addressbook/sync/address_data.h"

namespace {

using namespace zentalo::addressbook::sync;

// A blank before a line end counts as a lost CR only if each line end in the text has one; then
// exactly one blank goes from each. So "two words" with two blanks behind it keeps one, while a
// card with a blank before a single line end keeps that blank. Text after the last line end has no
// say, and text without a line end comes back unchanged.
TEST(AddressData, LineEndsBecomeCrLfAndABlankForEveryCrIsDropped) {
  const struct {
    const char* what;
    const char* text;
    const char* card;
  } cases[] = {
      {"CR LF as the server sent it (a reader that keeps them)", "BEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD\r\n",
       "BEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD\r\n"},
      {"LF alone (the reader folded CR LF, or Xandikos)", "BEGIN:VCARD\nFN:Ann\nEND:VCARD\n",
       "BEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD\r\n"},
      {"CR alone", "BEGIN:VCARD\rFN:Ann\rEND:VCARD\r", "BEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD\r\n"},
      {"all three in one card", "BEGIN:VCARD\r\nFN:Ann\nTEL:1\rEND:VCARD", "BEGIN:VCARD\r\nFN:Ann\r\nTEL:1\r\nEND:VCARD"},
      {"a CR written &#13; and read as a blank (sabre/dav under Wine)", "BEGIN:VCARD \nFN:Ann \nEND:VCARD \n",
       "BEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD\r\n"},
      {"the same, a folded line's own blank before its fold kept",
       "BEGIN:VCARD \nNOTE:two words  \n  folded \nEND:VCARD \n",
       "BEGIN:VCARD\r\nNOTE:two words \r\n  folded\r\nEND:VCARD\r\n"},
      {"a blank before some line ends only is the card's own",
       "BEGIN:VCARD\nNOTE:ends in a blank \n folded\nEND:VCARD\n",
       "BEGIN:VCARD\r\nNOTE:ends in a blank \r\n folded\r\nEND:VCARD\r\n"},
      {"the last line without a line end does not count", "BEGIN:VCARD \nEND:VCARD", "BEGIN:VCARD\r\nEND:VCARD"},
      {"a tab is no blank for a CR", "BEGIN:VCARD\t\nEND:VCARD\t\n", "BEGIN:VCARD\t\r\nEND:VCARD\t\r\n"},
      {"a blank line", "BEGIN:VCARD\n\nEND:VCARD\n", "BEGIN:VCARD\r\n\r\nEND:VCARD\r\n"},
      {"no line end at all", "BEGIN:VCARD ", "BEGIN:VCARD "},
      {"empty", "", ""},
      {"UTF-8 kept byte for byte", "FN:Zo\xC3\xAB \xE6\x9D\xB1 \n", "FN:Zo\xC3\xAB \xE6\x9D\xB1\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(CardFromAddressData(c.text), c.card) << c.what;
}

// Only a byte order mark and white space may stand before the begin line, so an error page that
// merely contains BEGIN:VCARD fails. The end line is required as well, or a card cut short on the
// way would pass for a whole one. The calendar row shares its first letters with a card as far as
// "BEGIN:VCA".
TEST(AddressData, OnlyAVcardIsACard) {
  const struct {
    const char* what;
    std::string text;
    bool card;
  } cases[] = {
      {"a card", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nEND:VCARD\r\n", true},
      {"in another case", "begin:vcard\nfn:Ann\nEnd:VCard\n", true},
      {"after blank lines", "\r\n\n  \tBEGIN:VCARD\nEND:VCARD", true},
      {"after a byte order mark", "\xEF\xBB\xBF" "BEGIN:VCARD\nEND:VCARD\n", true},
      {"a byte order mark and a blank line", "\xEF\xBB\xBF\r\nBEGIN:VCARD\nEND:VCARD\n", true},
      {"empty", "", false},
      {"blanks only", " \r\n\t\n", false},
      {"an error page", "<html><head><title>502 Bad Gateway</title></head><body>BEGIN:VCARD</body></html>", false},
      {"text before the card", "Error\nBEGIN:VCARD\nEND:VCARD\n", false},
      {"cut short before its end", "BEGIN:VCARD\nVERSION:3.0\nFN:Ann\n", false},
      {"an end alone", "END:VCARD\n", false},
      {"a begin and nothing more", "BEGIN:VCARD", false},
      {"a calendar", "BEGIN:VCALENDAR\nEND:VCALENDAR\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsVcard(c.text), c.card) << c.what;
}

}  // namespace
