#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/code_page.h"
#include "common/protocol/verbs.h"

// Command texts: what one WM_COPYDATA message of the command channel
// carries. A verb, one blank and an argument, single-byte text, NUL-ended.
namespace zentalo {

// Every sender builds its text in a buffer of this size: 511 characters and
// the NUL. keyrelay uses smaller buffers for its own verbs.
inline constexpr std::size_t kCommandBufferSize = 512;
inline constexpr std::size_t kMaxCommandLength = kCommandBufferSize - 1;
inline constexpr std::size_t kFilePathBufferSize = 256;
inline constexpr std::size_t kShortCommandBufferSize = 32;
// The longest number a DIAL command carries: "DIAL", one blank and the
// number fill the buffer.
inline constexpr std::size_t kMaxDialNumberLength = kMaxCommandLength - (sizeof protocol::verb::kDial - 1) - 1;

// Receivers look at no more than four words of at most 255 characters.
inline constexpr std::size_t kMaxCommandWords = 4;
inline constexpr std::size_t kWordBufferSize = 256;
inline constexpr std::size_t kMaxWordLength = kWordBufferSize - 1;

// The verb alone (CLOSE, STOPDIALING, OPENCONTACTS).
std::string BuildCommandText(std::string_view verb,
                             std::size_t bufferSize = kCommandBufferSize);

// The verb, one blank and the argument. A text that would not fit the buffer
// (bufferSize - 1 characters plus the NUL) is cut at the end, never overrun.
std::string BuildCommandText(std::string_view verb, std::string_view argument,
                             std::size_t bufferSize = kCommandBufferSize);

// Splits at white space (blank, tab, CR, LF, VT, FF) into at most four words.
// A word longer than 255 characters is cut to 255; the rest of that word is
// dropped (it never spills into the next word). Words after the fourth are
// ignored.
std::vector<std::string> SplitCommandWords(std::string_view text);

// The first word, or empty text when there is none.
std::string CommandVerb(std::string_view text);

// Removes every occurrence of `word`, scanning left to right once; a match
// never overlaps an earlier one. An empty word removes nothing.
std::string RemoveEvery(std::string_view text, std::string_view word);

// The argument of a command: the whole text with every "VERB " removed.
std::string DeriveArgument(std::string_view verb, std::string_view text);

// DIAL is different: every "DIAL", then every blank, is removed, so that the
// words 1, 2 and 3 after DIAL give the number 123.
std::string DeriveDialNumber(std::string_view text);

// Turns a received WM_COPYDATA block into a command text without trusting it:
// only the `size` bytes given are read; the text ends at the first NUL inside
// them or at the end of the block when there is none; a missing or empty
// block is empty text; a text longer than 511 characters is cut to 511.
// Bytes above 0x7F pass through unchanged.
std::string ReadCommandBlock(const void* data, std::size_t size);

// The programs' text is UTF-8, every peer's the system's code page. A text
// the code page holds whole travels in it, byte for byte as peers read it
// (mark 0); one it cannot hold (a name in another script) travels in UTF-8
// under this mark (the block's dwData), which only Zentalo's own programs
// send and read.
inline constexpr std::uintptr_t kUtf8CommandBlockMark = 0x5A553038;  // "ZU08"
struct CommandBlock {
  std::uintptr_t mark = 0;
  std::string bytes;  // without the NUL
};
CommandBlock EncodeCommandBlock(std::string_view text, const CodePage& codePage);

// A received block's text in UTF-8, by ReadCommandBlock's rule: a marked
// block as UTF-8 (cut on a character, an ill-formed byte made U+FFFD), any
// other in the code page.
std::string DecodeCommandBlock(std::uintptr_t mark, const void* data, std::size_t size, const CodePage& codePage);

}  // namespace zentalo
