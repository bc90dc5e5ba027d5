#include <gtest/gtest.h>

#include <string>

#include "companion/app/softphone_version.h"

namespace zentalo::companion {
namespace {

TEST(SoftphoneVersion, TextOfTheRegistryValue) {
  struct Case {
    std::string bytes;
    std::string expected;
  };
  const Case cases[] = {
      {std::string("1.2.3\0", 6), "1.2.3"},
      {std::string("1.2.3 \t\r\n\0", 10), "1.2.3"},
      {std::string("  1.2 beta  \0", 13), "  1.2 beta"},
      {std::string(" \t\0", 3), ""},
      {std::string("", 0), ""},
      {std::string("4.5", 3), "4.5"},                           // stored without its NUL
      {std::string("4.5\0junk", 8), "4.5"},                     // only up to the first NUL
      {std::string(260, 'v'), std::string(259, 'v')},           // fills the whole buffer
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SoftphoneVersionFromValue(c.bytes.data(), c.bytes.size()), c.expected);
  }
  EXPECT_EQ(SoftphoneVersionFromValue(nullptr, 10), "");
}

}  // namespace
}  // namespace zentalo::companion
