#include "addressbook/contacts/csv_reader.h"

#include <cstring>

#include "common/utf8.h"

namespace zentalo::addressbook {

namespace {

// The bytes of the UTF-8 character `text` starts with (1 for a byte that
// starts none).
std::size_t CharacterLength(std::string_view text) {
  char32_t c = 0;
  std::size_t invalid = 1;
  const std::size_t length = zentalo::Utf8Sequence(text, c, invalid);
  return length != 0 ? length : 1;
}

constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);

// The first `c` in text[from, to), or `to`.
std::size_t FindOr(std::string_view text, std::size_t from, char c, std::size_t to) {
  if (from >= to) return to;
  const void* hit = std::memchr(text.data() + from, c, to - from);
  return hit == nullptr ? to : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

}  // namespace

CsvReader::CsvReader(std::string_view text) : text_(text) {
  if (!text_.empty() && text_.back() == '\x1A') text_.remove_suffix(1);
}

CsvReader::Line CsvReader::LineAt(std::size_t begin) const {
  const std::size_t eol = FindOr(text_, begin, '\n', text_.size());
  if (eol == text_.size()) return Line{begin, eol, false, eol};
  const std::size_t contentEnd = eol > begin && text_[eol - 1] == '\r' ? eol - 1 : eol;
  return Line{begin, contentEnd, true, eol + 1};
}

bool CsvReader::ReadHeader(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  const Line header = LineAt(pos_);
  line = text_.substr(header.begin, header.contentEnd - header.begin);
  pos_ = header.next;
  return true;
}

bool CsvReader::ReadRecord(CsvRecord& record) {
  record.text_ = text_.data();
  record.spans_.clear();
  record.scratch_.clear();
  if (pos_ >= text_.size()) return false;

  Line line = LineAt(pos_);
  // The line end counts as one more character, the comma it stands for.
  auto recordEnd = [&line] { return line.contentEnd + (line.hasLineEnd ? 1 : 0); };
  auto addText = [&record](std::size_t begin, std::size_t end) {
    record.spans_.push_back(CsvRecord::Span{begin, end - begin, false});
  };

  std::size_t p = line.begin;
  std::size_t quote = kUnknown;  // the next double quote at or after p in this line
  for (;;) {
    if (p >= recordEnd()) {  // a field that starts at the very end is empty
      addText(p, p);
      break;
    }
    if (quote == kUnknown || quote < p) quote = FindOr(text_, p, '"', line.contentEnd);
    const std::size_t comma = FindOr(text_, p, ',', quote);
    if (comma < quote) {
      addText(p, comma);
      p = comma + 1;
      continue;
    }
    if (quote == line.contentEnd) {  // neither: the field runs to the line end
      addText(p, line.contentEnd);
      if (!line.hasLineEnd) break;
      p = line.contentEnd + 1;
      continue;
    }

    // A quoted field. Text is copied into the scratch only once it differs
    // from the file: a doubled quote or a line end inside.
    const std::size_t fieldBegin = quote + 1;
    const std::size_t scratchBegin = record.scratch_.size();
    bool rebuilt = false;
    std::size_t copyFrom = fieldBegin;
    std::size_t s = fieldBegin;
    std::size_t close = kUnknown;
    for (;;) {
      const std::size_t k = FindOr(text_, s, '"', line.contentEnd);
      if (k < line.contentEnd) {
        if (k + 1 < line.contentEnd && text_[k + 1] == '"') {
          rebuilt = true;
          record.scratch_.append(text_.data() + copyFrom, k + 1 - copyFrom);
          copyFrom = s = k + 2;
          continue;
        }
        close = k;
        break;
      }
      rebuilt = true;
      record.scratch_.append(text_.data() + copyFrom, line.contentEnd - copyFrom);
      if (!line.hasLineEnd || line.next >= text_.size()) break;  // the text ends inside the field
      record.scratch_.append("\r\n");
      line = LineAt(line.next);
      copyFrom = s = line.begin;
    }

    if (close == kUnknown) {
      record.spans_.push_back(
          CsvRecord::Span{scratchBegin, record.scratch_.size() - scratchBegin, true});
      break;
    }
    if (rebuilt) {
      record.scratch_.append(text_.data() + copyFrom, close - copyFrom);
      record.spans_.push_back(
          CsvRecord::Span{scratchBegin, record.scratch_.size() - scratchBegin, true});
    } else {
      addText(fieldBegin, close);
    }
    if (close + 1 >= recordEnd()) break;  // the closing quote ends the record
    p = close + 1 + CharacterLength(text_.substr(close + 1));  // the character after it is skipped, whole
    quote = kUnknown;
  }
  pos_ = line.next;
  return true;
}

}  // namespace zentalo::addressbook
