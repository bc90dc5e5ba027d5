#include "addressbook/sync/listed_address_book_finder.h"

namespace zentalo::addressbook::sync {

std::vector<FoundAddressBook> ParseAddressBookList(const std::string& list) {
  std::vector<FoundAddressBook> books;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    const std::string entry = list.substr(start, end - start);
    const std::size_t equals = entry.find('=');
    FoundAddressBook book;
    if (equals == std::string::npos) {
      book.url = entry;
    } else {
      book.displayName = entry.substr(0, equals);
      book.url = entry.substr(equals + 1);
    }
    if (!book.url.empty()) books.push_back(std::move(book));
    start = end + 1;
  }
  return books;
}

DavStatus ListedAddressBookFinder::Find(const std::string&, const std::string&, const std::string&,
                                        std::vector<FoundAddressBook>& found, const CancelFlag& cancel) {
  if (cancel) return DavStatus::kCancelled;
  if (list_.empty()) return DavStatus::kUnreachable;
  found = ParseAddressBookList(list_);
  return DavStatus::kOk;
}

}  // namespace zentalo::addressbook::sync
