#pragma once

#include <string_view>

namespace zentalo {

// The Windows code page a charset name stands for, as files name their
// encoding (a vCard's CHARSET=, MIME's charset=): "UTF-8", "ISO-8859-1",
// "windows-1251", "Shift_JIS", ... in any case. 0 for a name it does not
// know.
unsigned CodePageForCharset(std::string_view name);

}  // namespace zentalo
