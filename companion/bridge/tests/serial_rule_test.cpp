#include "companion/bridge/serial_rule.h"

#include <gtest/gtest.h>

namespace zentalo::bridge {
namespace {

TEST(SerialRule, AcceptsTenOrMoreLettersAndDigitsStartingWithALetter) {
  struct Case {
    const char* serial;
    bool valid;
  };
  const Case cases[] = {
      {"ab12345678", true},     {"ab1234567", false},  {"1b12345678", false}, {"ab-2345678", false},
      {"AB12345678", true},     {"abcdefghij", true},  {"", false},           {"ab12345678 ", false},
      {"ab1234567\xE9", false}, {"zz99999999999999999999", true},           {"_b12345678", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidSerial(c.serial), c.valid) << c.serial;
}

TEST(SerialRule, UserIdIsTheSerialInLowerCase) {
  EXPECT_EQ(UserIdFromSerial("AB12CdEf90"), "ab12cdef90");
}

}  // namespace
}  // namespace zentalo::bridge
