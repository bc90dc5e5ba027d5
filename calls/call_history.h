#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/command_text.h"

// Zentalo's own call history: the companion appends one line per incoming
// call and per dial to "Calls$<id>.log" beside the contact file; the
// address book's Recent Calls window reads it. Each line is
//   <time>TAB<direction>TAB<number>TAB<name>LF
// with the time as "YYYY-MM-DD hh:mm:ss" (local time) and the direction
// "in" or "out". Fields hold no tab, CR, LF or other control character, so
// a damaged line can never run into the next one: a reader skips what does
// not parse and keeps the rest. A line counts only once its LF is there.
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
// Longest field texts written. A number is kept whole or not at all (a cut
// number calls somebody else): any number a DIAL can carry back is kept.
// A longer name is cut.
inline constexpr std::size_t kCallNumberMaxLength = kMaxDialNumberLength;
inline constexpr std::size_t kCallNameMaxLength = 160;
inline constexpr std::size_t kCallTimeLength = sizeof "YYYY-MM-DD hh:mm:ss" - 1;
// A line longer than this (without its end) is damaged and skipped: the
// time, the longer direction ("out"), the longest number and name, and
// their three tabs.
inline constexpr std::size_t kCallLineMaxLength =
    kCallTimeLength + sizeof "out" - 1 + kCallNumberMaxLength + kCallNameMaxLength + 3;
// Written in front of a call's line when the file does not end with a LF
// (a line cut short by a crash, or the zeros a power cut leaves): the DEL
// damages the torn line wherever it was cut, and the LF ends it, so that
// it is skipped and the new call keeps a line of its own.
inline constexpr char kTornLineEnd[] = "\x7F\n";
// Appends below this size never read the file back (a thousand lines
// of the shortest kind are larger).
inline constexpr std::uint64_t kCallHistoryTrimCheckBytes = 16 * 1024;

// "<programFolder>Calls$<userId>.log"; `programFolder` ends with its
// backslash or is empty.
std::string CallHistoryPathFor(const std::string& programFolder, const std::string& userId);

// "YYYY-MM-DD hh:mm:ss".
std::string FormatCallTime(int year, int month, int day, int hour, int minute, int second);

// Control characters (tabs and line ends among them) become blanks, then
// leading and trailing blanks go and the UTF-8 text is cut to at most
// `maxLength` bytes, before a character.
std::string SanitiseCallField(std::string_view text, std::size_t maxLength);

// One whole line with its LF, fields sanitised. A record without a number
// (nothing to call back), with a number longer than kCallNumberMaxLength or
// with a bad time gives empty text.
std::string FormatCallLine(const CallRecord& record);

// The number as FormatCallLine writes it is longer than a DIAL can carry.
bool CallNumberTooLong(std::string_view number);

// A line without its end (a trailing CR is allowed); nothing for a damaged,
// overlong or numberless line.
std::optional<CallRecord> ParseCallLine(std::string_view line);

// Every good line of a file's content, newest (last written) first, at
// most `keep` of them. Text after the last LF is no line yet: it is being
// written, or was cut short.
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
  // The file's last byte; nothing when it is missing, empty or unreadable.
  virtual std::optional<char> LastByte(const std::string& path) = 0;
  // The whole file; nothing when it cannot be read. A missing file is
  // empty content.
  virtual std::optional<std::string> Read(const std::string& path) = 0;
  // Writes `content` beside the file and puts it in place in one step, so
  // that a crash leaves either the old or the new file whole.
  virtual bool Replace(const std::string& path, std::string_view content) = 0;
  // Replace, but only while the file still holds `before` (what a Read
  // gave); false, and the file left alone, when it changed meanwhile. No
  // other Replace of the file comes between the comparison and the
  // replacing.
  virtual bool ReplaceIfUnchanged(const std::string& path, std::string_view before, std::string_view content) = 0;
  // Why the last Append, Read or Replace that failed did, in a sentence for
  // the user; empty when not known.
  virtual std::string LastFailure() = 0;
  // Its size in bytes; 0 when missing.
  virtual std::uint64_t Size(const std::string& path) = 0;
};

enum class RecordResult {
  kRecorded,       // written, or nothing to keep (no number)
  kNotWritten,     // the file could not be written
  kNumberTooLong,  // refused: the number could not be dialed again
};

// One user's history file.
class CallHistory {
 public:
  CallHistory(CallHistoryFiles& files, std::string path) : files_(files), path_(std::move(path)) {}

  const std::string& Path() const { return path_; }
  // Appends the call (ending a torn last line first), then trims when the
  // file has grown past the limit. A failed trim loses nothing, and a trim
  // never puts back lines that a Clear removed meanwhile.
  RecordResult Record(const CallRecord& record);
  // The newest calls first.
  std::vector<CallRecord> Load();
  // Empties the file; on false, LastFailure() says why.
  bool Clear();
  // Why the last file operation that failed did, for the user; empty when
  // not known.
  std::string LastFailure() { return files_.LastFailure(); }

 private:
  CallHistoryFiles& files_;
  std::string path_;
};

}  // namespace zentalo
