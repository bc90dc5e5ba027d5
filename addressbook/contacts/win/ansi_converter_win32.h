#pragma once

#include <string>
#include <string_view>

#include "addressbook/contacts/ansi_text.h"

namespace zentalo::addressbook {

// The system's ANSI code page for the filter's folding; text is converted
// by zentalo::platform::SystemCodePage.
class Win32AnsiConverter : public AnsiConverter {
 public:
  // Each byte through the system: MultiByteToWideChar for its character,
  // the invariant locale's lower case, FoldStringW's decomposition with
  // its combining marks dropped for its plain letter; IsDBCSLeadByte.
  void DescribeCodePage(CodePageBytes& bytes) const override;
};

}  // namespace zentalo::addressbook
