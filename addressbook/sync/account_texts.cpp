#include "addressbook/sync/account_texts.h"

namespace zentalo::addressbook::sync {

std::string FindAnswerText(DavStatus status, std::size_t found) {
  switch (status) {
    case DavStatus::kOk:
      if (found == 0) return "No address book found for this account";
      if (found == 1) return "1 address book found";
      return std::to_string(found) + " address books found";
    case DavStatus::kCancelled:
      return std::string();
    case DavStatus::kPasswordRefused:
      return "Password refused: check the account";
    case DavStatus::kUnreachable:
      return "Server not reachable";
    case DavStatus::kTlsRefused:
      return "The server's certificate is not trusted";
    case DavStatus::kRedirectRefused:
      return "The server sent Find to an address that is not safe";
    case DavStatus::kNotFound:
    case DavStatus::kUnsupported:
      return "No CardDAV address book at this address";
    case DavStatus::kTooLarge:
    case DavStatus::kPreconditionFailed:
    case DavStatus::kConflict:
    case DavStatus::kInsufficientStorage:
    case DavStatus::kTokenRejected:
    case DavStatus::kServerError:
    case DavStatus::kRefused:
      break;
  }
  return "The server's answer could not be used";
}

std::string ShownName(const FoundAddressBook& book) { return book.displayName.empty() ? book.url : book.displayName; }

}  // namespace zentalo::addressbook::sync
