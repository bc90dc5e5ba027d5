#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "bench/raw_file.h"

namespace zentalo::bench {

// A benchmark's main: runs the registered benchmarks, or, given
// `option`<path> (e.g. "--write_csv=/tmp/x.csv"), only writes the bytes
// `fixtureFile()` returns there, for a yardstick outside the program to read.
template <typename FixtureFile>
int RunBenchmarksOrWriteFixture(int argc, char** argv, std::string_view option, FixtureFile fixtureFile) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, option.size()) != option) continue;
    const std::string where(arg.substr(option.size()));
    if (WriteRawFile(where, fixtureFile())) return 0;
    std::fprintf(stderr, "cannot write %s\n", where.c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}

}  // namespace zentalo::bench
