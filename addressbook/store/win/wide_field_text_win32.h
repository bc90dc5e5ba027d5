#pragma once

#include <string>
#include <string_view>

#include "addressbook/store/contact_file.h"

namespace zentalo::addressbook {

// A contact file's wide strings in the system's ANSI code page, the text the
// address book keeps: as the platform archive's own reader converts them. A
// character the code page has no byte for becomes its default character
// ("?"), never a look-alike.
class Win32WideFieldText final : public WideFieldText {
 public:
  void Append(std::string_view utf16le, std::string& text) const override;
};

}  // namespace zentalo::addressbook
