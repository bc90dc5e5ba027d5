#pragma once

#include <string_view>

namespace zentalo::addressbook {

// Whether two written numbers reach the same telephone is decided on their
// characters with the punctuation gone, and one rule more: a North American
// number written with its country code, eleven characters beginning with
// "1", stands for the ten after it. The caller lookup (on the stored number
// and on the number looked up alike, so that a dial of "1-555-010-0100" is
// named from "555-010-0100" and the reverse) and the filter's digit words
// compare through this. `number` has its punctuation removed already.
std::string_view WithoutCountryCodeOne(std::string_view number);

}  // namespace zentalo::addressbook
