#include "companion/app/address_book_launch.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zentalo::companion {
namespace {

TEST(DigitScramble, FixedPermutationOfDigitsOnly) {
  // Written down once and never changed: existing contact files depend on it.
  EXPECT_EQ(ScrambleUserId("0123456789"), "7390581462");
  EXPECT_EQ(ScrambleUserId("ab12345678"), "ab39058146");
  EXPECT_EQ(ScrambleUserId("abcdefghij"), "abcdefghij");
  EXPECT_EQ(ScrambleUserId(""), "");
  // A permutation: no two user ids share a file.
  std::set<char> images;
  for (char d = '0'; d <= '9'; ++d) images.insert(ScrambleUserId(std::string(1, d))[0]);
  EXPECT_EQ(images.size(), 10u);
}

TEST(AddressBookUserId, ScrambledWithoutBlanksAsTheAddressBookDerivesIt) {
  EXPECT_EQ(AddressBookUserId("mj0a1b2c3d"), "mj7a3b9c0d");
  EXPECT_EQ(AddressBookUserId("1 2"), "39");
  EXPECT_EQ(AddressBookUserId(""), "");
}

TEST(AddressBookParameters, ReleaseTokenThenScrambledUserId) {
  EXPECT_EQ(AddressBookParameters("mj0a1b2c3d"), "/release2.01 /userid mj7a3b9c0d");
  EXPECT_EQ(AddressBookParameters(""), "/release2.01 /userid ");
}

}  // namespace
}  // namespace zentalo::companion
