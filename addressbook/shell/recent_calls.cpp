/*
 * Builds the rows of a recent-calls list from the stored history, answers queries about them and
 * hands the row commands on to an actions interface. Reload drops every row and names each call
 * afresh, so a row number kept from before it may point at another call until RowOf finds the row
 * again. A row number past the end reads as an empty row, and its commands do nothing.
 */
#include "addressbook/shell/recent_calls.h"

namespace zentalo::addressbook {
namespace {

// Row returns a reference, so an out-of-range row needs an object that outlives the call.
const RecentCallRow kNoRow{};

std::string NameFor(const CallRecord& call, const std::vector<Person>& contacts, CallerNameIndex& index) {
  if (!NormaliseNumber(call.number).empty()) {
    const std::size_t found = index.Find(contacts, call.number);
    if (found != CallerNameIndex::kNoContact) {
      // A first name alone comes back as "John ", whose blank is trimmed below; a contact with
      // only a company gives an empty name, and the recorded one is used instead.
      std::string name = CallerName(contacts[found]);
      while (!name.empty() && name.back() == ' ') name.pop_back();
      if (!name.empty()) return name;
    }
  }
  return call.name;
}

}  // namespace

std::string ClearFailedMessage(const std::string& reason) {
  return reason.empty() ? std::string(kClearCallsFailed) : std::string(kClearCallsFailed) + ' ' + reason;
}

void RecentCalls::Reload(const std::vector<Person>& contacts) {
  // The contacts may have changed since the last time: names are current.
  index_.Invalidate();
  rows_.clear();
  for (const CallRecord& call : history_.Load()) {
    rows_.push_back({call.time, call.direction == CallDirection::kIncoming ? kIncomingText : kOutgoingText,
                     NameFor(call, contacts, index_), call.number});
  }
}

bool RecentCalls::NoteStamp(const HistoryStamp& stamp) {
  // Without stamped_, a first stamp of size 0 and time 0 would equal the default one and go
  // unreported.
  if (stamped_ && stamp == stamp_) return false;
  stamp_ = stamp;
  stamped_ = true;
  return true;
}

const RecentCallRow& RecentCalls::Row(std::size_t row) const { return row < rows_.size() ? rows_[row] : kNoRow; }

const std::string& RecentCalls::Cell(std::size_t row, RecentCallsColumn column) const {
  const RecentCallRow& r = Row(row);
  switch (column) {
    case RecentCallsColumn::kTime:
      return r.time;
    case RecentCallsColumn::kDirection:
      return r.direction;
    case RecentCallsColumn::kName:
      return r.name;
    case RecentCallsColumn::kNumber:
      break;
  }
  return r.number;
}

std::optional<std::size_t> RecentCalls::RowOf(const RecentCallRow& call) const {
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    const RecentCallRow& r = rows_[row];
    // The name is left out of the comparison: Reload may have changed it for the same call.
    if (r.time == call.time && r.direction == call.direction && r.number == call.number) return row;
  }
  return std::nullopt;
}

void RecentCalls::Dial(std::size_t row) {
  if (row < rows_.size()) actions_.Dial(rows_[row].number);
}

void RecentCalls::AddToContacts(std::size_t row) {
  if (row < rows_.size()) actions_.AddToContacts(rows_[row].number);
}

bool RecentCalls::Clear() {
  if (!actions_.AskYesNo(kClearCallsQuestion)) return false;
  if (!history_.Clear()) {
    actions_.ShowFailure(ClearFailedMessage(history_.LastFailure()));
    return false;
  }
  rows_.clear();
  return true;
}

}  // namespace zentalo::addressbook
