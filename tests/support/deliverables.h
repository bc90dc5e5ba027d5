#pragma once

#include <string>
#include <vector>

namespace zentalo::testing {

// Copies the named programs from the build's binary folder into `folder`
// (which ends with a backslash), with keyrelay.dll beside them when the
// build has it, so that a test runs the real deliverables where their log
// and data files land in a folder of its own. False when a copy failed.
bool CopyDeliverables(const std::string& folder, const std::vector<std::string>& programs);

}  // namespace zentalo::testing
