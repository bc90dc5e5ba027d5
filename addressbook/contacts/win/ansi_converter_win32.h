#pragma once

#include <string>
#include <string_view>

#include "addressbook/contacts/ansi_text.h"

namespace zentalo::addressbook {

// UTF-8 to the system's ANSI code page through the system's own tables. A
// character the code page has no exact byte for becomes the code page's
// default character ("?"), never a look-alike: a look-alike of a comma or
// a quote would change how the file reads.
class Win32AnsiConverter : public AnsiConverter {
 public:
  void AppendAnsi(std::string_view utf8, std::string& ansi) const override;
  // The system's ANSI code page to UTF-8, for the vCard export.
  void AppendUtf8(std::string_view ansi, std::string& utf8) const override;
  // Each byte through the system: MultiByteToWideChar for its character,
  // the invariant locale's lower case, FoldStringW's decomposition with
  // its combining marks dropped for its plain letter; IsDBCSLeadByte.
  void DescribeCodePage(CodePageBytes& bytes) const override;
};

}  // namespace zentalo::addressbook
