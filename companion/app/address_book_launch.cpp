#include "companion/app/address_book_launch.h"

#include <algorithm>

#include "common/release.h"

namespace zentalo::companion {
namespace {

// Image of the digit d is kDigitImage[d]. Fixed for good: the address book
// names its files after the scrambled text, so changing it would orphan every
// user's contact file.
constexpr char kDigitImage[10] = {'7', '3', '9', '0', '5', '8', '1', '4', '6', '2'};

}  // namespace

std::string ScrambleUserId(std::string_view userId) {
  std::string scrambled(userId);
  for (char& c : scrambled) {
    if (c >= '0' && c <= '9') c = kDigitImage[c - '0'];
  }
  return scrambled;
}

std::string AddressBookUserId(std::string_view userId) {
  std::string id = ScrambleUserId(userId);
  id.erase(std::remove(id.begin(), id.end(), ' '), id.end());
  return id;
}

std::string AddressBookParameters(std::string_view userId) {
  return std::string("/release") + kRelease + " /userid " + ScrambleUserId(userId);
}

}  // namespace zentalo::companion
