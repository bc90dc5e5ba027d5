#include "addressbook/sync/account_texts.h"
#include "addressbook/sync/listed_address_book_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace zentalo::addressbook::sync;

TEST(FindAnswerText, OneLinePerOutcome) {
  const struct {
    DavStatus status;
    std::size_t found;
    const char* text;
  } cases[] = {
      {DavStatus::kOk, 0, "No address book found for this account"},
      {DavStatus::kOk, 1, "1 address book found"},
      {DavStatus::kOk, 2, "2 address books found"},
      {DavStatus::kOk, 12, "12 address books found"},
      {DavStatus::kPasswordRefused, 0, "Password refused: check the account"},
      {DavStatus::kUnreachable, 0, "Server not reachable"},
      {DavStatus::kTlsRefused, 0, "The server's certificate is not trusted"},
      {DavStatus::kNotFound, 0, "No CardDAV address book at this address"},
      {DavStatus::kServerError, 0, "The server's answer could not be used"},
      {DavStatus::kCancelled, 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FindAnswerText(c.status, c.found), c.text) << c.text;
}

TEST(ShownName, NameOrElseUrl) {
  EXPECT_EQ(ShownName({"https://h/a/", "Family"}), "Family");
  EXPECT_EQ(ShownName({"https://h/a/", ""}), "https://h/a/");
}

TEST(ListedAddressBookFinder, ListsWhatItWasGiven) {
  const struct {
    const char* list;
    std::vector<std::pair<std::string, std::string>> books;  // name, url
  } cases[] = {
      {"Family=https://h/ann/family/", {{"Family", "https://h/ann/family/"}}},
      {"A=https://h/a/;B=https://h/b/", {{"A", "https://h/a/"}, {"B", "https://h/b/"}}},
      // The URL keeps everything after the first "=".
      {"Q=https://h/a/?x=1", {{"Q", "https://h/a/?x=1"}}},
      {"=https://h/a/;https://h/b/", {{"", "https://h/a/"}, {"", "https://h/b/"}}},
      {";;A=https://h/a/;NoUrl=;", {{"A", "https://h/a/"}}},
      {"Контакты=https://h/k/", {{"Контакты", "https://h/k/"}}},
  };
  for (const auto& c : cases) {
    std::vector<std::pair<std::string, std::string>> parsed;
    for (const FoundAddressBook& book : ParseAddressBookList(c.list)) parsed.emplace_back(book.displayName, book.url);
    EXPECT_EQ(parsed, c.books) << c.list;
  }
}

TEST(ListedAddressBookFinder, EmptyListIsAnUnreachableServerAndCancelWins) {
  CancelFlag cancel{false};
  std::vector<FoundAddressBook> found;
  EXPECT_EQ(ListedAddressBookFinder("").Find("dav.example.com", "ann", "pw", found, cancel), DavStatus::kUnreachable);
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(ListedAddressBookFinder("A=https://h/a/").Find("s", "u", "p", found, cancel), DavStatus::kOk);
  EXPECT_EQ(found.size(), 1u);
  cancel = true;
  EXPECT_EQ(ListedAddressBookFinder("A=https://h/a/").Find("s", "u", "p", found, cancel), DavStatus::kCancelled);
}

}  // namespace
