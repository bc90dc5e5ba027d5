#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zentalo::testing {

// The companion's log file as tests read it: the event (st=) and the other
// fields of each line's state line.
std::string EventOf(const std::string& line);
// The value of `key` (dn, sn, mv, ...) in a log line; "<missing>" if absent.
std::string FieldOf(const std::string& line, const std::string& key);

class CompanionLogReader {
 public:
  explicit CompanionLogReader(std::string path) : path_(std::move(path)) {}
  std::vector<std::string> Lines() const;
  std::vector<std::string> Events() const;
  std::size_t Count(const std::string& event) const;
  // Waits (with the usual deadline) until `event` was logged `count` times.
  bool WaitForCount(const std::string& event, std::size_t count = 1) const;
  // The last line whose event is `event`, or empty text.
  std::string LastLineOf(const std::string& event) const;

 private:
  std::string path_;
};

}  // namespace zentalo::testing
