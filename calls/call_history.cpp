#include "calls/call_history.h"

#include <cstdio>
#include <limits>

#include "common/utf8.h"

namespace zentalo {
namespace {

constexpr char kIncomingText[] = "in";
constexpr char kOutgoingText[] = "out";
constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();

bool IsControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsCallTime(std::string_view text) {
  if (text.size() != kCallTimeLength) return false;
  for (std::size_t i = 0; i < kCallTimeLength; ++i) {
    const char c = text[i];
    switch (i) {
      case 4:
      case 7:
        if (c != '-') return false;
        break;
      case 10:
        if (c != ' ') return false;
        break;
      case 13:
      case 16:
        if (c != ':') return false;
        break;
      default:
        if (!IsDigit(c)) return false;
    }
  }
  return true;
}

bool HasControl(std::string_view text) {
  for (char c : text) {
    if (IsControl(c)) return true;
  }
  return false;
}

// The number as written, whole: empty when there is none or it is too long.
std::string CallNumberField(std::string_view number) {
  std::string whole = SanitiseCallField(number, kWhole);
  if (whole.size() > kCallNumberMaxLength) whole.clear();
  return whole;
}

// Calls `visit` with each line of `content` (without its LF), first to last.
template <typename Visit>
void ForEachLine(std::string_view content, Visit visit) {
  std::size_t begin = 0;
  while (begin < content.size()) {
    std::size_t end = content.find('\n', begin);
    if (end == std::string_view::npos) end = content.size();
    visit(content.substr(begin, end - begin));
    begin = end + 1;
  }
}

}  // namespace

std::string CallHistoryPathFor(const std::string& programFolder, const std::string& userId) {
  return programFolder + "Calls$" + userId + ".log";
}

std::string FormatCallTime(int year, int month, int day, int hour, int minute, int second) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year % 10000, month % 100, day % 100,
                hour % 100, minute % 100, second % 100);
  return text;
}

std::string SanitiseCallField(std::string_view text, std::size_t maxLength) {
  std::string clean(text);
  for (char& c : clean) {
    if (IsControl(c)) c = ' ';
  }
  const std::size_t first = clean.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  const std::size_t last = clean.find_last_not_of(' ');
  clean = clean.substr(first, last - first + 1);
  // Cut before a character, never inside one: the text is UTF-8.
  if (clean.size() > maxLength) clean = std::string(Utf8Prefix(clean, maxLength));
  // A cut may leave a blank at the end.
  while (!clean.empty() && clean.back() == ' ') clean.pop_back();
  return clean;
}

std::string FormatCallLine(const CallRecord& record) {
  const std::string number = CallNumberField(record.number);
  if (number.empty() || !IsCallTime(record.time)) return std::string();
  const std::string name = SanitiseCallField(record.name, kCallNameMaxLength);
  const char* direction = record.direction == CallDirection::kIncoming ? kIncomingText : kOutgoingText;
  return record.time + '\t' + direction + '\t' + number + '\t' + name + '\n';
}

bool CallNumberTooLong(std::string_view number) {
  return SanitiseCallField(number, kWhole).size() > kCallNumberMaxLength;
}

std::optional<CallRecord> ParseCallLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > kCallLineMaxLength) return std::nullopt;
  std::string_view fields[4];
  for (int i = 0; i < 3; ++i) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    fields[i] = line.substr(0, tab);
    line.remove_prefix(tab + 1);
  }
  fields[3] = line;
  if (!IsCallTime(fields[0])) return std::nullopt;
  CallRecord record;
  if (fields[1] == kIncomingText) {
    record.direction = CallDirection::kIncoming;
  } else if (fields[1] == kOutgoingText) {
    record.direction = CallDirection::kOutgoing;
  } else {
    return std::nullopt;
  }
  // The name is the rest of the line: a fifth tab makes it damaged.
  if (fields[2].empty() || fields[2].size() > kCallNumberMaxLength || HasControl(fields[2]) ||
      fields[3].size() > kCallNameMaxLength || HasControl(fields[3])) {
    return std::nullopt;
  }
  // Read as written: blanks around a field are not part of it.
  record.time = std::string(fields[0]);
  record.number = SanitiseCallField(fields[2], kCallNumberMaxLength);
  record.name = SanitiseCallField(fields[3], kCallNameMaxLength);
  if (record.number.empty()) return std::nullopt;
  return record;
}

std::vector<CallRecord> ParseCallHistory(std::string_view content, std::size_t keep) {
  std::vector<CallRecord> newestFirst;
  // From the end backwards: a long file is read only as far as needed. What
  // follows the last LF is a line still being written (or torn): no call.
  const std::size_t lastLf = content.rfind('\n');
  std::size_t end = lastLf == std::string_view::npos ? 0 : lastLf;
  while (end > 0 && newestFirst.size() < keep) {
    const std::size_t lf = end == 0 ? std::string_view::npos : content.rfind('\n', end - 1);
    const std::size_t begin = lf == std::string_view::npos ? 0 : lf + 1;
    if (begin < end) {
      if (auto record = ParseCallLine(content.substr(begin, end - begin))) newestFirst.push_back(std::move(*record));
    }
    if (lf == std::string_view::npos) break;
    end = lf;
  }
  return newestFirst;
}

bool CallHistoryNeedsTrim(std::string_view content) {
  std::size_t lines = 0;
  ForEachLine(content, [&](std::string_view) { ++lines; });
  return lines > kCallHistoryKeep + kCallHistoryTrimSlack;
}

std::string TrimCallHistory(std::string_view content) {
  const std::vector<CallRecord> newestFirst = ParseCallHistory(content, kCallHistoryKeep);
  std::string trimmed;
  for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) trimmed += FormatCallLine(*it);
  return trimmed;
}

RecordResult CallHistory::Record(const CallRecord& record) {
  if (CallNumberTooLong(record.number)) return RecordResult::kNumberTooLong;
  std::string line = FormatCallLine(record);
  if (line.empty()) return RecordResult::kRecorded;  // nothing to call back: nothing to keep
  // One byte read, and still one write: the torn line's end goes with the call.
  const std::optional<char> last = files_.LastByte(path_);
  if (last && *last != '\n') line.insert(0, kTornLineEnd);
  if (!files_.Append(path_, line)) return RecordResult::kNotWritten;
  if (files_.Size(path_) < kCallHistoryTrimCheckBytes) return RecordResult::kRecorded;
  if (const auto content = files_.Read(path_)) {
    // The address book may Clear between this read and the replace: only
    // a file still as read is replaced, or the cleared calls would come
    // back. A trim that finds the file changed waits for the next call.
    if (CallHistoryNeedsTrim(*content)) files_.ReplaceIfUnchanged(path_, *content, TrimCallHistory(*content));
  }
  return RecordResult::kRecorded;
}

std::vector<CallRecord> CallHistory::Load() {
  const auto content = files_.Read(path_);
  if (!content) return {};
  return ParseCallHistory(*content);
}

bool CallHistory::Clear() { return files_.Replace(path_, std::string_view()); }

}  // namespace zentalo
