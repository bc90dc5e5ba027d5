#pragma once

// The release of both programs, in the one place that both the C++ code
// (common/release.h) and the resource compiler (the programs' version
// resources) read. The release text "major.minor" gives the version fields
// major, minor, 0, 0.
#define ZENTALO_RELEASE "2.01"
#define ZENTALO_RELEASE_FIELDS 2, 1, 0, 0
