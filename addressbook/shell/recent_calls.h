#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "addressbook/shell/caller_lookup.h"
#include "addressbook/store/person.h"
#include "calls/call_history.h"

// Zentalo's own Recent Calls window without its window: the rows it shows
// from the call history the companion writes, what a row's commands do,
// and when the file has changed. The window calls it and shows the rows.
namespace zentalo::addressbook {

inline constexpr char kIncomingText[] = "Incoming";
inline constexpr char kOutgoingText[] = "Outgoing";
inline constexpr char kClearCallsQuestion[] = "Clear the list of recent calls?";
inline constexpr char kClearCallsFailed[] = "Zentalo could not clear the call history.";

// kClearCallsFailed, then the reason when there is one.
std::string ClearFailedMessage(const std::string& reason);

// The columns, left to right.
enum class RecentCallsColumn { kTime, kDirection, kName, kNumber };
inline constexpr std::size_t kRecentCallsColumns = 4;

struct RecentCallRow {
  std::string time;
  std::string direction;  // kIncomingText or kOutgoingText
  std::string name;
  std::string number;
};

// What the rows' commands do beyond the list.
class RecentCallsActions {
 public:
  virtual ~RecentCallsActions() = default;
  // Through the companion, as the search box dials.
  virtual void Dial(const std::string& number) = 0;
  // The new-contact property sheet with `number` filled in.
  virtual void AddToContacts(const std::string& number) = 0;
  // The yes/no question; true for Yes.
  virtual bool AskYesNo(const std::string& question) = 0;
  // Something that went wrong, told to the user.
  virtual void ShowFailure(const std::string& message) = 0;
};

// The file's size and last write time as the window last saw them.
struct HistoryStamp {
  std::uint64_t size = 0;
  std::uint64_t writeTime = 0;
  bool operator==(const HistoryStamp& other) const { return size == other.size && writeTime == other.writeTime; }
  bool operator!=(const HistoryStamp& other) const { return !(*this == other); }
};

class RecentCalls {
 public:
  RecentCalls(CallHistory& history, RecentCallsActions& actions) : history_(history), actions_(actions) {}

  // Reads the file again, newest first; a number found among `contacts`
  // shows that contact's current name, any other the name recorded.
  void Reload(const std::vector<Person>& contacts);
  // The home line's country, which names the calls' numbers.
  void SetHome(const phone::PhoneRegion& home) { index_.SetHome(home); }
  // True (and remembered) when `stamp` differs from the last one seen: the
  // file changed and wants a Reload.
  bool NoteStamp(const HistoryStamp& stamp);

  std::size_t RowCount() const { return rows_.size(); }
  // Out-of-range rows are empty.
  const RecentCallRow& Row(std::size_t row) const;
  const std::string& Cell(std::size_t row, RecentCallsColumn column) const;
  // Where `call` (a row as it was before a Reload) is now: the first row
  // with its time, direction and number; nothing when it is gone. New calls
  // come in on top, so a row number alone would point at another call.
  std::optional<std::size_t> RowOf(const RecentCallRow& call) const;

  // The row's number dialed again; nothing for a row out of range.
  void Dial(std::size_t row);
  void AddToContacts(std::size_t row);
  // Asks first; on Yes empties the file and the rows. True when cleared;
  // a Clear that failed is told to the user with its reason.
  bool Clear();

 private:
  CallHistory& history_;
  RecentCallsActions& actions_;
  CallerNameIndex index_;
  std::vector<RecentCallRow> rows_;
  HistoryStamp stamp_;
  bool stamped_ = false;
};

}  // namespace zentalo::addressbook
