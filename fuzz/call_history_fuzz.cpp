// Fuzz target: the call history reader, on any bytes. Every call it keeps
// must write back to a line that reads to the same call, and a trim of the
// bytes must read to the same newest calls.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "calls/call_history.h"

using namespace zentalo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  const std::vector<CallRecord> calls = ParseCallHistory(content);
  if (calls.size() > kCallHistoryKeep) std::abort();
  for (const CallRecord& call : calls) {
    const std::string line = FormatCallLine(call);
    if (line.empty() || line.back() != '\n') std::abort();
    const auto again = ParseCallLine(std::string_view(line).substr(0, line.size() - 1));
    if (!again || again->time != call.time || again->direction != call.direction || again->number != call.number ||
        again->name != call.name) {
      std::abort();
    }
  }
  const std::vector<CallRecord> trimmed = ParseCallHistory(TrimCallHistory(content));
  if (trimmed.size() != calls.size()) std::abort();
  return 0;
}
