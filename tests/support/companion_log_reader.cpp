/*
 * Turns log lines into events and fields. The file is read afresh on each call, so WaitForCount
 * sees lines the companion adds while it polls.
 */
#include "tests/support/companion_log_reader.h"

#include <algorithm>

#include "tests/support/test_files.h"
#include "tests/support/wait.h"

namespace zentalo::testing {

std::string EventOf(const std::string& line) {
  // From "\tst=Hok; ct=1" the 4 characters of "\tst=" are skipped, leaving "Hok". A missing start
  // makes the second search fail too.
  const std::size_t start = line.find("\tst=");
  const std::size_t end = line.find("; ct=", start);
  if (start == std::string::npos || end == std::string::npos) return "<malformed>";
  return line.substr(start + 4, end - start - 4);
}

std::string FieldOf(const std::string& line, const std::string& key) {
  const std::size_t start = line.find("; " + key + "=");
  if (start == std::string::npos) return "<missing>";
  // The 3 covers "; " and "=": for key "dn", "; dn=12; sn=7" gives "12". The last field runs to
  // the end of the line.
  const std::size_t from = start + key.size() + 3;
  const std::size_t end = line.find("; ", from);
  return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

std::vector<std::string> CompanionLogReader::Lines() const { return ReadLines(path_); }

std::vector<std::string> CompanionLogReader::Events() const {
  std::vector<std::string> events;
  for (const std::string& line : Lines()) events.push_back(EventOf(line));
  return events;
}

std::size_t CompanionLogReader::Count(const std::string& event) const {
  const std::vector<std::string> events = Events();
  return static_cast<std::size_t>(std::count(events.begin(), events.end(), event));
}

bool CompanionLogReader::WaitForCount(const std::string& event, std::size_t count) const {
  // More than `count` also passes; an exact number needs Count.
  return WaitUntil([&] { return Count(event) >= count; });
}

std::string CompanionLogReader::LastLineOf(const std::string& event) const {
  std::string found;
  for (const std::string& line : Lines()) {
    if (EventOf(line) == event) found = line;
  }
  return found;
}

}  // namespace zentalo::testing
