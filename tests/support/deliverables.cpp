/*
 * Copies programs from the binary folder; `folder` must end in a separator.
 */
#include "tests/support/deliverables.h"

#include "tests/support/test_files.h"

namespace zentalo::testing {

bool CopyDeliverables(const std::string& folder, const std::vector<std::string>& programs) {
  bool copied = true;
  for (const std::string& program : programs) {
    // The copy stands before &&, so one failure does not skip the rest.
    copied = CopyFileTo(BinaryFolder() + program, folder + program) && copied;
  }
  const std::string hookLibrary = "keyrelay.dll";
  // A missing library is no failure.
  if (FileExists(BinaryFolder() + hookLibrary)) {
    copied = CopyFileTo(BinaryFolder() + hookLibrary, folder + hookLibrary) && copied;
  }
  return copied;
}

}  // namespace zentalo::testing
