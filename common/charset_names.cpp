/*
 * Turns a charset name into a Windows code page number in two steps: the name is folded to a key
 * in lower case without "-", "_" and blanks, then the key is matched against the windows-125x
 * pattern and after that against the table. Table names must be written in the folded form, or
 * they never match.
 */
#include "common/charset_names.h"

#include <string>

namespace zentalo {

namespace {

struct Charset {
  std::string_view name;  // lower case, without "-" and "_"
  unsigned codePage;
};

// The names the IANA registry gives the code pages address books write,
// and the aliases seen in their files.
constexpr Charset kCharsets[] = {
    {"utf8", 65001},        {"usascii", 20127},      {"ascii", 20127},        {"iso88591", 28591},
    {"latin1", 28591},      {"iso88592", 28592},     {"latin2", 28592},       {"iso88593", 28593},
    {"iso88594", 28594},    {"iso88595", 28595},     {"iso88596", 28596},     {"iso88597", 28597},
    {"iso88598", 28598},    {"iso88599", 28599},     {"iso885913", 28603},    {"iso885915", 28605},
    {"latin9", 28605},      {"koi8r", 20866},        {"koi8u", 21866},        {"shiftjis", 932},
    {"sjis", 932},          {"windows31j", 932},     {"eucjp", 20932},        {"iso2022jp", 50220},
    {"gb2312", 936},        {"gbk", 936},            {"gb18030", 54936},      {"big5", 950},
    {"euckr", 949},         {"ksc56011987", 949},    {"ibm437", 437},         {"ibm850", 850},
    {"ibm866", 866},        {"cp437", 437},          {"cp850", 850},          {"cp866", 866},
    {"macintosh", 10000},   {"tis620", 874},         {"windows874", 874},
};

}  // namespace

unsigned CodePageForCharset(std::string_view name) {
  // The windows-125x family by its number ("windows-1251", "cp1251").
  std::string key;
  for (const char c : name) {
    if (c == '-' || c == '_' || c == ' ') continue;
    key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    // No known key is longer than 11 characters, so a longer one can be given up early and the key
    // stays small whatever the input.
    if (key.size() > 24) return 0;
  }
  for (const std::string_view prefix : {std::string_view("windows"), std::string_view("cp")}) {
    // The length test comes first and keeps the later positions in range. "windows-1251" gives
    // "windows1251", 7 + 4 characters ending in 1, hence 1250 + 1; "windows874" is too short and
    // is left to the table.
    if (key.size() == prefix.size() + 4 && key.compare(0, prefix.size(), prefix) == 0 &&
        key.compare(prefix.size(), 3, "125") == 0 && key.back() >= '0' && key.back() <= '8') {
      return 1250 + static_cast<unsigned>(key.back() - '0');
    }
  }
  for (const Charset& charset : kCharsets) {
    if (charset.name == key) return charset.codePage;
  }
  return 0;
}

}  // namespace zentalo
