#include "addressbook/listctrl/win/private_profile_store.h"

#include <utility>

#include "platform/private_profile.h"

namespace zentalo::addressbook {

namespace {

static_assert(PrivateProfileStore::kMaxValueLength == platform::kMaxProfileValueLength,
              "the store reads what the profile functions can hold");

// Two defaults no value can equal both of: a key is missing only when each
// call hands back its own default.
constexpr char kMissingA[] = "\x01zentalo-missing-a\x01";
constexpr char kMissingB[] = "\x02zentalo-missing-b\x02";

}  // namespace

PrivateProfileStore::PrivateProfileStore(std::string iniPath) : path_(std::move(iniPath)) {}

bool PrivateProfileStore::Read(const std::string& section, const std::string& key, std::string& value) const {
  std::string text = platform::ReadProfileValue(path_, section, key, kMissingA);
  if (text == kMissingA && platform::ReadProfileValue(path_, section, key, kMissingB) == kMissingB) return false;
  value = std::move(text);
  return true;
}

void PrivateProfileStore::Write(const std::string& section, const std::string& key, const std::string& value) {
  platform::WriteProfileValue(path_, section, key, value);
}

}  // namespace zentalo::addressbook
