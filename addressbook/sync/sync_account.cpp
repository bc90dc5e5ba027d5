#include "addressbook/sync/sync_account.h"

#include <string_view>

#include "addressbook/sync/dav_url.h"

// Zentalo's own sync: where the account is kept between runs.
namespace zentalo::addressbook::sync {

namespace {

constexpr char kSection[] = "Sync";
constexpr char kServerKey[] = "Server";
constexpr char kUserNameKey[] = "UserName";
constexpr char kAddressBookKey[] = "AddressBook";
constexpr char kAddressBookNameKey[] = "AddressBookName";
constexpr char kIntervalKey[] = "IntervalMinutes";

constexpr std::uint64_t kDefaultInterval = 15;
// A week: the timer that will run the syncs takes milliseconds in 32 bits
// (about 49 days), so a longer interval could not be waited for.
constexpr std::uint64_t kLongestInterval = 7 * 24 * 60;

std::string ReadValue(const SettingsStore& settings, const char* key) {
  std::string value;
  settings.Read(kSection, key, value);
  return value;
}

// Decimal digits only, 0 up to a week; anything else (empty, a sign, a
// fraction, words, too large) is the default.
std::uint64_t ParseInterval(std::string_view text) {
  if (text.empty() || text.size() > 6) return kDefaultInterval;
  std::uint64_t minutes = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return kDefaultInterval;
    minutes = minutes * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return minutes <= kLongestInterval ? minutes : kDefaultInterval;
}

// A profile file keeps one value per line: a line break the server put into
// a name would cut the value and start a stray key.
std::string OneLine(std::string value) {
  for (char& c : value) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return value;
}

}  // namespace

SyncAccount LoadSyncAccount(const SettingsStore& settings) {
  SyncAccount account;
  // A file an earlier release wrote may hold "ann:pw@host": the password
  // is not read back with it.
  account.server = WithoutUserInfo(ReadValue(settings, kServerKey));
  account.userName = ReadValue(settings, kUserNameKey);
  account.addressBook = ReadValue(settings, kAddressBookKey);
  account.addressBookName = ReadValue(settings, kAddressBookNameKey);
  account.intervalMinutes = ParseInterval(ReadValue(settings, kIntervalKey));
  return account;
}

void SaveSyncAccount(SettingsStore& settings, const SyncAccount& account) {
  // Never a user or password written into the server's address.
  settings.Write(kSection, kServerKey, OneLine(WithoutUserInfo(account.server)));
  settings.Write(kSection, kUserNameKey, OneLine(account.userName));
  settings.Write(kSection, kAddressBookKey, OneLine(account.addressBook));
  settings.Write(kSection, kAddressBookNameKey, OneLine(account.addressBookName));
  const std::uint64_t interval = account.intervalMinutes <= kLongestInterval ? account.intervalMinutes : kDefaultInterval;
  settings.Write(kSection, kIntervalKey, std::to_string(interval));
}

void ForgetSyncAccount(SettingsStore& settings) {
  for (const char* key : {kServerKey, kUserNameKey, kAddressBookKey, kAddressBookNameKey, kIntervalKey}) {
    settings.Write(kSection, key, "");
  }
}

std::string CredentialTarget(const SyncAccount& account) {
  // "https://ann:pw@host/path" -> "https://host/path": a URL written with
  // its password must not carry it into the credential's visible name.
  return "Zentalo CardDAV " + account.userName + " at " + WithoutUserInfo(account.addressBook);
}

}  // namespace zentalo::addressbook::sync
