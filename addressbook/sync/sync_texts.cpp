/*
 * Turns the counts, names and status codes of a sync into the English texts a user or a log reads.
 * The functions work from their arguments alone: they keep no state and need no order of calls.
 * SyncEndText makes the most choices: it settles on a failure, on held deletions or on a success
 * line, and takes the parts from FailureText, HeldText and Contacts. Counts pass through
 * WithSeparators, so they look alike in each text. A status has two wordings, a sentence from
 * FailureText and a short name from FailureName.
 */
#include "addressbook/sync/sync_texts.h"

#include <algorithm>

#include "addressbook/sync/sync_engine.h"

namespace zentalo::addressbook::sync {

namespace {

// Statuses without a sentence of their own, kOk among them, share the general one under default,
// so a status added to the enum compiles here without being noticed.
std::string FailureText(DavStatus status) {
  switch (status) {
    case DavStatus::kUnreachable:
      return "Server not reachable";
    case DavStatus::kPasswordRefused:
      return "Password refused: check the account";
    case DavStatus::kTlsRefused:
      return "The server's certificate is not trusted";
    case DavStatus::kRedirectRefused:
      return "The server sent us to an address that is not secure";
    case DavStatus::kInsufficientStorage:
      return "The server's account is full";
    case DavStatus::kTooLarge:
      return "The server sent more than an address book holds";
    case DavStatus::kNotFound:
      return "The address book is no longer on the server";
    default:
      return "The server could not sync";
  }
}

// Only 1 takes the singular: "0 contacts", "1 contact", "1,200 contacts".
std::string Contacts(std::size_t count) {
  return WithSeparators(count) + (count == 1 ? " contact" : " contacts");
}

// "8 contacts deleted on the server, 5 here".
std::string HeldText(std::size_t onServer, std::size_t here) {
  // The noun goes to whichever part comes first. With 8 and 5 the second part shrinks to ", 5
  // here"; with 0 and 5 it stands alone as "5 contacts deleted here". Two zeros give an empty
  // text, which SyncEndText rules out before it calls.
  std::string text;
  if (onServer != 0) text = Contacts(onServer) + " deleted on the server";
  if (here != 0) text += onServer != 0 ? ", " + WithSeparators(here) + " here" : Contacts(here) + " deleted here";
  return text;
}

}  // namespace

std::string WithSeparators(std::size_t number) {
  std::string digits = std::to_string(number);
  // Works from the right, so a comma put in never shifts a place still to come. For 1234567, at is
  // 7 and a comma goes in at 4, then at is 4 and one goes in at 1, then at is 1 and the loop ends.
  // The test is "> 3" so that 123 gets no comma in front and the unsigned at cannot wrap.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string KeptBothReport(const std::string& name) { return "Kept both: " + name; }
std::string NoCardReport(const std::string& href) {
  return "The server sent no vCard for " + href + ": left as it was";
}
std::string CardTooLargeReport(const std::string& href) {
  return "A card too large to take was left on the server: " + href;
}
std::string RefusedReport(const std::string& name) { return "The server refused a contact: " + name; }
std::string AccountFullReport() { return "The server's account is full: contacts were not sent."; }

std::string SyncingText(std::size_t done, std::size_t total) {
  // Capped, so that a done of 5,003 with a total of 5,000 still reads "5,000 of 5,000".
  return "Syncing " + WithSeparators(std::min(done, total)) + " of " + WithSeparators(total) + " contacts...";
}

std::string SyncEndText(const SyncResult& result, const std::string& clock) {
  switch (result.outcome) {
    case SyncOutcome::kCancelled:
      return std::string();
    case SyncOutcome::kFailed:
      return FailureText(result.failure);
    case SyncOutcome::kSynced:
      break;
  }
  // Held deletions take the place of the success line: the return here leaves out the time, the
  // refused names and the unreadable cards.
  if (result.heldServerDeletions != 0 || result.heldLocalDeletions != 0) {
    return "Deletions held: " + HeldText(result.heldServerDeletions, result.heldLocalDeletions) +
           ". Sync Now to confirm or keep them.";
  }
  std::string text = "Synced " + clock;
  if (!result.refusedNames.empty()) {
    const std::size_t count = result.refusedNames.size();
    text += ", " + Contacts(count) + " refused by the server: ";
    // The count covers all refused contacts but at most three are named: five give "5 contacts
    // refused by the server: A, B, C, ...".
    constexpr std::size_t kNamed = 3;
    for (std::size_t i = 0; i < count && i < kNamed; ++i) text += (i != 0 ? ", " : "") + result.refusedNames[i];
    if (count > kNamed) text += ", ...";
  }
  if (result.notCards != 0) {
    text += ", " + WithSeparators(result.notCards) + (result.notCards == 1 ? " card" : " cards") +
            " the server sent could not be read";
  }
  return text;
}

// Each count brings its own paragraph, because No means something different in each: put back on
// the server in the first, brought back here in the second. A blank line parts them when both are
// there, and two zeros give an empty question.
std::string HeldDeletionsQuestion(std::size_t onServer, std::size_t here) {
  std::string question;
  if (onServer != 0) {
    question += "The server no longer has " + Contacts(onServer) +
                " synced here. Delete them here as well?\n\nNo keeps them here and puts them back on the server.";
  }
  if (here != 0) {
    if (!question.empty()) question += "\n\n";
    question += Contacts(here) +
                " synced with the server were deleted here. Delete them on the server as well?\n\nNo keeps them on "
                "the server and brings them back here.";
  }
  return question;
}

std::string NotSyncedFileText() {
  return "Not synced: this file has no sync account. Choose Sync Account to sync it.";
}

// Has no default, so that a compiler which warns about unhandled enum values can point out a
// status added later. The return after the switch serves a value that matches no case.
std::string FailureName(DavStatus status) {
  switch (status) {
    case DavStatus::kOk: return "ok";
    case DavStatus::kUnreachable: return "unreachable";
    case DavStatus::kTlsRefused: return "certificate refused";
    case DavStatus::kPasswordRefused: return "password refused";
    case DavStatus::kNotFound: return "not found";
    case DavStatus::kPreconditionFailed: return "changed meanwhile";
    case DavStatus::kConflict: return "conflict";
    case DavStatus::kInsufficientStorage: return "account full";
    case DavStatus::kTokenRejected: return "token rejected";
    case DavStatus::kUnsupported: return "unsupported";
    case DavStatus::kTooLarge: return "too large";
    case DavStatus::kRedirectRefused: return "redirect refused";
    case DavStatus::kCancelled: return "cancelled";
    case DavStatus::kRefused: return "refused";
    case DavStatus::kServerError: return "server error";
  }
  return "server error";
}

}  // namespace zentalo::addressbook::sync
