/*
 * Tests the decisions behind contact actions without any window: the command texts for writing an
 * e-mail and opening a web address, and what a double click in the contact list does. The text
 * builders return an optional string, empty when the address is refused. Their tables probe the
 * prefix rule and the length limit from both sides, one character under and over.
 */
#include "addressbook/contacts/contact_actions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "addressbook/contacts/contact_columns.h"

namespace {

using namespace zentalo::addressbook;

// Gives the tables a named value of the same type as a result, so a refusal compares like any
// other outcome.
const std::optional<std::string> kRefused = std::nullopt;

TEST(BuildEmailCommandText, MailtoPutInFrontOnce) {
  // "EMAIL mailto:" takes 13 of the 511 characters: 498 are left.
  const std::string fits(498, 'a');
  // The limit applies to the finished text: 13 + 498 = 511 fits, one more is refused. An address
  // that brings its own "mailto:" in any case gets no second one, so it reaches the same total.
  // The last case passes its length of 16 explicitly, since the zero byte inside would otherwise
  // end the string.
  const struct {
    std::string address;
    std::optional<std::string> expected;
  } cases[] = {
      {"jo@example.com", "EMAIL mailto:jo@example.com"},
      {"mailto:jo@example.com", "EMAIL mailto:jo@example.com"},
      {"MAILTO:jo@example.com", "EMAIL MAILTO:jo@example.com"},
      {"MailTo:jo@example.com", "EMAIL MailTo:jo@example.com"},
      {"mailto jo@example.com", "EMAIL mailto:mailto jo@example.com"},
      {"", kRefused},
      {fits, "EMAIL mailto:" + fits},
      {fits + "a", kRefused},
      {"mailto:" + fits, "EMAIL mailto:" + fits},  // no prefix added: the same room
      {"mailto:" + fits + "a", kRefused},
      {std::string("jo@example.com\0x", 16), kRefused},
  };
  for (const auto& c : cases) {
    // Prints the length and only the first 30 characters, as some addresses run to about 500.
    EXPECT_EQ(BuildEmailCommandText(c.address), c.expected) << c.address.size() << " " << c.address.substr(0, 30);
  }
}

TEST(BuildOpenUrlCommandText, HttpPutInFrontUnlessThereAlready) {
  // "OPENURL " takes 8 of the 511 characters: 503 are left.
  const std::string host = "www.example.com/";
  const std::string pad(503 - 7 - host.size(), 'p');
  const struct {
    std::string address;
    std::optional<std::string> expected;
  } cases[] = {
      {"www.example.com", "OPENURL http://www.example.com"},
      {"http://www.example.com", "OPENURL http://www.example.com"},
      {"HTTP://www.example.com", "OPENURL HTTP://www.example.com"},
      {"https://www.example.com", "OPENURL https://www.example.com"},
      {"HttpS://www.example.com", "OPENURL HttpS://www.example.com"},
      {"ftp://files.example.com", "OPENURL http://ftp://files.example.com"},
      {"file://c:/windows", "OPENURL http://file://c:/windows"},
      {"http:/www.example.com", "OPENURL http://http:/www.example.com"},
      {"", kRefused},
      {"http://" + host + pad, "OPENURL http://" + host + pad},
      {"http://" + host + pad + "p", kRefused},
      {host + pad, "OPENURL http://" + host + pad},
      {host + pad + "p", kRefused},
      {std::string("a\0b", 3), kRefused},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuildOpenUrlCommandText(c.address), c.expected) << c.address.size() << " " << c.address.substr(0, 30);
  }
}

// Position is where a column is displayed and id is which column it is. The cases set them apart,
// because the user can move columns: the id selects the e-mail action, while position 0 does
// nothing whatever the id.
TEST(ContactDoubleClickAction, EmailColumnByIdElseTheEditorPastTheFirstColumn) {
  constexpr int kLastName = 2;
  const struct {
    const char* what;
    int row, position, columnId;
    const char* text;
    // A row of -1 stands for a click beside the rows. It gives nothing even with an e-mail id and
    // text, so the row check outranks the cell's content.
    ContactDoubleClick expected;
  } cases[] = {
      {"e-mail cell", 0, 3, kEmailColumnId, "ann@example.com", ContactDoubleClick::kEmail},
      {"e-mail moved to position 1", 4, 1, kEmailColumnId, "a@b", ContactDoubleClick::kEmail},
      {"empty e-mail cell", 0, 3, kEmailColumnId, "", ContactDoubleClick::kNothing},
      {"other cell", 2, 1, kLastName, "Lee", ContactDoubleClick::kEdit},
      {"other cell, empty", 2, 7, kLastName, "", ContactDoubleClick::kEdit},
      {"the column at the e-mail column's old position", 0, kEmailColumnId, kLastName, "Lee",
       ContactDoubleClick::kEdit},
      {"first displayed column", 0, 0, 0, "1", ContactDoubleClick::kNothing},
      {"e-mail moved first", 0, 0, kEmailColumnId, "a@b", ContactDoubleClick::kNothing},
      {"beside the rows", -1, 3, kEmailColumnId, "a@b", ContactDoubleClick::kNothing},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ContactDoubleClickAction(c.row, c.position, c.columnId, c.text), c.expected) << c.what;
  }
}

}  // namespace
