#include "companion/app/address_book_launch.h"

#include "common/release.h"

namespace zentalo::companion {

std::string ScrambleUserId(std::string_view userId) { return std::string(userId); }

std::string AddressBookParameters(std::string_view userId) {
  return std::string("/release") + kRelease + " /userid " + ScrambleUserId(userId);
}

}  // namespace zentalo::companion
