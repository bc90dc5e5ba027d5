#include "common/file_text.h"

#include <cstring>

#include "common/utf8.h"

namespace zentalo {

namespace {

bool StartsWith(std::string_view bytes, std::string_view mark) {
  return bytes.size() >= mark.size() && std::memcmp(bytes.data(), mark.data(), mark.size()) == 0;
}

}  // namespace

TextEncoding DetectTextEncoding(std::string_view bytes) {
  if (StartsWith(bytes, "\xEF\xBB\xBF")) return TextEncoding::kUtf8WithBom;
  if (StartsWith(bytes, "\xFF\xFE")) return TextEncoding::kUtf16LeWithBom;
  if (StartsWith(bytes, "\xFE\xFF")) return TextEncoding::kUtf16BeWithBom;
  const std::size_t firstHigh = AsciiPrefix(bytes);
  if (firstHigh == bytes.size()) return TextEncoding::kCodePage;  // plain ASCII needs nothing
  return IsValidUtf8(bytes.substr(firstHigh)) ? TextEncoding::kUtf8 : TextEncoding::kCodePage;
}

FileText DecodeFileText(std::string_view bytes, TextEncoding encoding, const CodePage& codePage) {
  FileText text;
  switch (encoding) {
    case TextEncoding::kCodePage:
      text.utf8.reserve(bytes.size());
      text.replaced = codePage.AppendUtf8(bytes, text.utf8);
      break;
    case TextEncoding::kUtf8:
    case TextEncoding::kUtf8WithBom:
      if (encoding == TextEncoding::kUtf8WithBom) bytes.remove_prefix(3);
      text.utf8.reserve(bytes.size());
      text.replaced = AppendValidUtf8(bytes, text.utf8, true);
      break;
    case TextEncoding::kUtf16LeWithBom:
    case TextEncoding::kUtf16BeWithBom:
      text.replaced =
          AppendUtf16AsUtf8(bytes.substr(2), encoding == TextEncoding::kUtf16BeWithBom, text.utf8, true);
      break;
  }
  return text;
}

}  // namespace zentalo
