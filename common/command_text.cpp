#include "common/command_text.h"

#include <algorithm>
#include <cstring>

#include "common/protocol/verbs.h"
#include "common/utf8.h"

namespace zentalo {
namespace {

bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string CutToBuffer(std::string text, std::size_t bufferSize) {
  const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
  if (text.size() > limit) text.resize(limit);
  return text;
}

}  // namespace

std::string BuildCommandText(std::string_view verb, std::size_t bufferSize) {
  return CutToBuffer(std::string(verb), bufferSize);
}

std::string BuildCommandText(std::string_view verb, std::string_view argument,
                             std::size_t bufferSize) {
  std::string text;
  text.reserve(verb.size() + 1 + argument.size());
  text.append(verb).append(1, ' ').append(argument);
  return CutToBuffer(std::move(text), bufferSize);
}

std::vector<std::string> SplitCommandWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (words.size() < kMaxCommandWords) {
    while (pos < text.size() && IsWhiteSpace(text[pos])) ++pos;
    if (pos >= text.size()) break;
    const std::size_t start = pos;
    while (pos < text.size() && !IsWhiteSpace(text[pos])) ++pos;
    words.emplace_back(text.substr(start, std::min(pos - start, kMaxWordLength)));
  }
  return words;
}

std::string CommandVerb(std::string_view text) {
  std::vector<std::string> words = SplitCommandWords(text);
  return words.empty() ? std::string() : std::move(words.front());
}

std::string RemoveEvery(std::string_view text, std::string_view word) {
  if (word.empty()) return std::string(text);
  std::string result;
  result.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t hit = text.find(word, pos);
    if (hit == std::string_view::npos) break;
    result.append(text.substr(pos, hit - pos));
    pos = hit + word.size();
  }
  if (pos < text.size()) result.append(text.substr(pos));
  return result;
}

std::string DeriveArgument(std::string_view verb, std::string_view text) {
  std::string verbAndBlank(verb);
  verbAndBlank.push_back(' ');
  return RemoveEvery(text, verbAndBlank);
}

std::string DeriveDialNumber(std::string_view text) {
  return RemoveEvery(RemoveEvery(text, protocol::verb::kDial), " ");
}

CommandBlock EncodeCommandBlock(std::string_view text, const CodePage& codePage) {
  CommandBlock block;
  if (codePage.AppendExact(text, block.bytes)) return block;
  block.mark = kUtf8CommandBlockMark;
  block.bytes.assign(text);
  return block;
}

std::string DecodeCommandBlock(std::uintptr_t mark, const void* data, std::size_t size, const CodePage& codePage) {
  std::string text;
  if (mark == kUtf8CommandBlockMark) {
    const char* bytes = static_cast<const char*>(data);
    const void* nul = data != nullptr ? std::memchr(bytes, '\0', size) : nullptr;
    const std::size_t length = data == nullptr ? 0 : nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes) : size;
    AppendValidUtf8(Utf8Prefix(std::string_view(bytes, length), kMaxCommandLength), text);
  } else {
    codePage.AppendUtf8(ReadCommandBlock(data, size), text);
  }
  return text;
}

std::string ReadCommandBlock(const void* data, std::size_t size) {
  if (data == nullptr || size == 0) return std::string();
  const char* bytes = static_cast<const char*>(data);
  const void* nul = std::memchr(bytes, '\0', size);
  std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes) : size;
  length = std::min(length, kMaxCommandLength);
  return std::string(bytes, length);
}

}  // namespace zentalo
