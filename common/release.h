#pragma once

#include "common/release_version.h"

namespace zentalo {

// The release of both programs: logged, put on the address book's command
// line by the companion and compared there, sent with the update check and
// shown in the About box. The two programs must agree on it.
inline constexpr char kRelease[] = ZENTALO_RELEASE;

}  // namespace zentalo
