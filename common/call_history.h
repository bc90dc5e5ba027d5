#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Zentalo's own call history: the companion appends one line per incoming
// call and per dial to "Calls$<id>.log" beside the contact file; the
// address book's Recent Calls window reads it. Each line is
//   <time>TAB<direction>TAB<number>TAB<name>LF
// with the time as "YYYY-MM-DD hh:mm:ss" (local time) and the direction
// "in" or "out". Fields hold no tab, CR, LF or other control character, so
// a damaged line can never run into the next one: a reader skips what does
// not parse and keeps the rest.
namespace zentalo {

enum class CallDirection { kIncoming, kOutgoing };

struct CallRecord {
  std::string time;  // "YYYY-MM-DD hh:mm:ss"
  CallDirection direction = CallDirection::kIncoming;
  std::string number;
  std::string name;  // empty when nobody was named
};

// The newest calls kept; the file is rewritten once it holds kTrimSlack
// lines more, so that appending stays one write.
inline constexpr std::size_t kCallHistoryKeep = 1000;
inline constexpr std::size_t kCallHistoryTrimSlack = 100;
// Longest field texts written; longer ones are cut (a number is never
// this long: the command channel carries at most 255 characters a word).
inline constexpr std::size_t kCallNumberMaxLength = 80;
inline constexpr std::size_t kCallNameMaxLength = 160;
// A line longer than this (without its end) is damaged and skipped.
inline constexpr std::size_t kCallLineMaxLength = 300;
// Appends below this size never read the file back (a thousand lines
// of the shortest kind are larger).
inline constexpr std::uint64_t kCallHistoryTrimCheckBytes = 16 * 1024;

// "<programFolder>Calls$<userId>.log"; `programFolder` ends with its
// backslash or is empty.
std::string CallHistoryPathFor(const std::string& programFolder, const std::string& userId);

// "YYYY-MM-DD hh:mm:ss".
std::string FormatCallTime(int year, int month, int day, int hour, int minute, int second);

// Control characters (tabs and line ends among them) become blanks, then
// leading and trailing blanks go and the text is cut to `maxLength`.
std::string SanitiseCallField(std::string_view text, std::size_t maxLength);

// One whole line with its LF, fields sanitised. A record without a number
// gives empty text (nothing to call back).
std::string FormatCallLine(const CallRecord& record);

// A line without its end (a trailing CR is allowed); nothing for a damaged,
// overlong or numberless line.
std::optional<CallRecord> ParseCallLine(std::string_view line);

// Every good line of a file's content, newest (last written) first, at
// most `keep` of them.
std::vector<CallRecord> ParseCallHistory(std::string_view content, std::size_t keep = kCallHistoryKeep);

// More than kCallHistoryKeep + kCallHistoryTrimSlack lines of any kind.
bool CallHistoryNeedsTrim(std::string_view content);

// The newest kCallHistoryKeep good lines in file order, each rewritten
// whole: what a trim puts in place.
std::string TrimCallHistory(std::string_view content);

// The file work of the history, so that the rules above test without disk.
class CallHistoryFiles {
 public:
  virtual ~CallHistoryFiles() = default;
  // Appends `text` and flushes it at once; false when the file could not
  // be opened or written (locked, read-only folder).
  virtual bool Append(const std::string& path, std::string_view text) = 0;
  // The whole file; nothing when it cannot be read. A missing file is
  // empty content.
  virtual std::optional<std::string> Read(const std::string& path) = 0;
  // Writes `content` beside the file and puts it in place in one step, so
  // that a crash leaves either the old or the new file whole.
  virtual bool Replace(const std::string& path, std::string_view content) = 0;
  // Its size in bytes; 0 when missing.
  virtual std::uint64_t Size(const std::string& path) = 0;
};

// One user's history file.
class CallHistory {
 public:
  CallHistory(CallHistoryFiles& files, std::string path) : files_(files), path_(std::move(path)) {}

  const std::string& Path() const { return path_; }
  // Appends the call, then trims when the file has grown past the limit.
  // False when the line was not written (a failed trim loses nothing).
  bool Record(const CallRecord& record);
  // The newest calls first.
  std::vector<CallRecord> Load();
  // Empties the file.
  bool Clear();

 private:
  CallHistoryFiles& files_;
  std::string path_;
};

}  // namespace zentalo
