#include "companion/app/state_line.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/release.h"

namespace zentalo::companion {
namespace {

std::string OneLine(std::string_view text) {
  std::string result(text);
  std::replace(result.begin(), result.end(), '\r', ' ');
  std::replace(result.begin(), result.end(), '\n', ' ');
  return result;
}

std::string Hex(unsigned value, int width) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", width, value);
  return buffer;
}

// A piece is fixed text with text values between: "st=" value "; ct=..." and so on.
struct Piece {
  std::vector<std::string> labels;  // text before each value
  std::vector<std::string> values;
  std::string tail;                 // text after the last value
};

std::size_t FixedLength(const Piece& piece) {
  std::size_t length = piece.tail.size();
  for (const std::string& label : piece.labels) length += label.size();
  return length;
}

// The largest common cap for the values that makes their total fit `budget`.
std::size_t CapToFit(const std::vector<std::string*>& values, std::size_t budget) {
  std::size_t longest = 0;
  std::size_t total = 0;
  for (const std::string* value : values) {
    longest = std::max(longest, value->size());
    total += value->size();
  }
  if (total <= budget) return longest;
  std::size_t cap = longest;
  while (cap > 0) {
    --cap;
    std::size_t sum = 0;
    for (const std::string* value : values) sum += std::min(value->size(), cap);
    if (sum <= budget) break;
  }
  return cap;
}

void Cut(const std::vector<std::string*>& values, std::size_t cap) {
  for (std::string* value : values) {
    if (value->size() > cap) value->resize(cap);
  }
}

}  // namespace

std::string BuildStateLine(std::string_view event, const StateFields& state) {
  std::vector<Piece> pieces = {
      {{"st="},
       {OneLine(event)},
       "; ct=" + Hex(state.incomingCall, 1) + "; cs=" + Hex(state.reservedCs, 1) +
           "; of=" + Hex(state.reservedOf, 1) + "; "},
      {{"dn=", "; sd=", "; cn=", "; ci="},
       {OneLine(state.dialNumber), OneLine(state.reservedText), OneLine(state.callerName),
        OneLine(state.callerNumber)},
       "; "},
      {{"pi=" + Hex(state.productId, 4) + "; sn=", "; wv="},
       {OneLine(state.userId), OneLine(state.windowsVersion)},
       "; "},
      {{std::string("pr=") + kProgramName + "; re=" + kRelease + "; mv="},
       {OneLine(state.softphoneVersion)},
       ""},
  };

  std::vector<std::string*> all;
  std::size_t fixedTotal = 0;
  for (Piece& piece : pieces) {
    std::vector<std::string*> values;
    for (std::string& value : piece.values) values.push_back(&value);
    const std::size_t fixed = FixedLength(piece);
    Cut(values, CapToFit(values, kMaxStatePieceLength - std::min(fixed, kMaxStatePieceLength)));
    all.insert(all.end(), values.begin(), values.end());
    fixedTotal += fixed;
  }
  Cut(all, CapToFit(all, kMaxStateLineLength - std::min(fixedTotal, kMaxStateLineLength)));

  std::string line;
  line.reserve(kMaxStateLineLength);
  for (const Piece& piece : pieces) {
    for (std::size_t i = 0; i < piece.values.size(); ++i) {
      line += piece.labels[i];
      line += piece.values[i];
    }
    line += piece.tail;
  }
  return line;
}

}  // namespace zentalo::companion
