#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zentalo::addressbook {

// The address book's own CSV reading, line by line as the address book has
// always read these files rather than as a general CSV parser:
// - A carriage return and line feed count as one line feed (the platform's
//   text mode); a single Ctrl+Z at the very end of the text is the old
//   end-of-file mark and is dropped.
// - The line end of every line stands for a comma, so the last field is
//   followed by a comma like all others.
// - A field whose first double quote comes before its first comma is quoted:
//   what stood before the quote is dropped, the text runs to the closing
//   quote, and the one character after the closing quote is skipped. A
//   doubled quote inside is one quote. A quoted field that reaches the end of
//   its line goes on on the next line, the two joined by a carriage return
//   and line feed; at the end of the text it ends with what was read.
// - Any other field runs up to the next comma.
// Lines and fields may have any length.

// One record's fields, numbered from 0 here (the header counts from 1).
class CsvRecord {
 public:
  std::size_t size() const { return spans_.size(); }
  // Valid until the record is read into again.
  std::string_view operator[](std::size_t index) const {
    const Span& s = spans_[index];
    return std::string_view((s.inScratch ? scratch_.data() : text_) + s.offset, s.length);
  }

 private:
  friend class CsvReader;
  struct Span {
    std::size_t offset;
    std::size_t length;
    bool inScratch;  // the field had to be rebuilt (a doubled quote, a line end)
  };
  const char* text_ = nullptr;
  std::vector<Span> spans_;
  std::string scratch_;
};

class CsvReader {
 public:
  explicit CsvReader(std::string_view text);

  // The first line, without its line end. False when the text is empty.
  bool ReadHeader(std::string_view& line);

  // The next record (after the header). False when the text is exhausted.
  bool ReadRecord(CsvRecord& record);

 private:
  struct Line {
    std::size_t begin;
    std::size_t contentEnd;  // before the line end
    bool hasLineEnd;
    std::size_t next;        // where the following line begins
  };
  Line LineAt(std::size_t begin) const;

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace zentalo::addressbook
