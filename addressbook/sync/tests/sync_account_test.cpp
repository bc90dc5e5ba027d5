#include "addressbook/sync/sync_account.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace zentalo::addressbook;
using namespace zentalo::addressbook::sync;

const std::string kSection = "Sync";

SyncAccount Ann() {
  SyncAccount account;
  account.server = "dav.example.com";
  account.userName = "ann";
  account.addressBook = "https://dav.example.com/ann/contacts/";
  account.addressBookName = "Контакты 東京";
  account.intervalMinutes = 30;
  return account;
}

TEST(SyncAccountSettings, SavedAccountLoadsAsItWas) {
  MemorySettingsStore settings;
  SaveSyncAccount(settings, Ann());
  const SyncAccount loaded = LoadSyncAccount(settings);
  EXPECT_EQ(loaded.server, "dav.example.com");
  EXPECT_EQ(loaded.userName, "ann");
  EXPECT_EQ(loaded.addressBook, "https://dav.example.com/ann/contacts/");
  EXPECT_EQ(loaded.addressBookName, "Контакты 東京");
  EXPECT_EQ(loaded.intervalMinutes, 30u);
  EXPECT_TRUE(loaded.present());
  // Everything stays in its own section, and nothing else is written.
  EXPECT_EQ(settings.KeyCount(kSection), 5u);
  EXPECT_EQ(settings.Get(kSection, "AddressBook"), "https://dav.example.com/ann/contacts/");
}

TEST(SyncAccountSettings, NoSectionIsNoAccount) {
  MemorySettingsStore settings;
  settings.Write("ColumnsList", "Count", "3");
  const SyncAccount loaded = LoadSyncAccount(settings);
  EXPECT_FALSE(loaded.present());
  EXPECT_EQ(loaded.server, "");
  EXPECT_EQ(loaded.intervalMinutes, 15u);
}

TEST(SyncAccountSettings, PresentNeedsUserAndAddressBook) {
  const struct {
    const char* user;
    const char* book;
    bool present;
  } cases[] = {
      {"ann", "https://h/ann/", true},
      {"", "https://h/ann/", false},
      {"ann", "", false},
  };
  for (const auto& c : cases) {
    MemorySettingsStore settings;
    settings.Write(kSection, "UserName", c.user);
    settings.Write(kSection, "AddressBook", c.book);
    EXPECT_EQ(LoadSyncAccount(settings).present(), c.present) << c.user << " / " << c.book;
  }
}

TEST(SyncAccountSettings, IntervalReadsAsMinutesOrFifteen) {
  const struct {
    const char* text;
    std::uint64_t minutes;
  } cases[] = {
      {"0", 0},           // no timed syncs
      {"1", 1},
      {"60", 60},
      {"010", 10},
      {"10080", 10080},   // a week, the longest
      {"10081", 15},
      {"99999999999999999999999", 15},  // would overflow
      {"", 15},
      {"-5", 15},
      {"+5", 15},
      {"5.5", 15},
      {"5 ", 15},
      {"abc", 15},
      {"0x10", 15},
  };
  for (const auto& c : cases) {
    MemorySettingsStore settings;
    settings.Write(kSection, "IntervalMinutes", c.text);
    EXPECT_EQ(LoadSyncAccount(settings).intervalMinutes, c.minutes) << '"' << c.text << '"';
  }
}

TEST(SyncAccountSettings, SavedIntervalBeyondAWeekIsFifteen) {
  MemorySettingsStore settings;
  SyncAccount account = Ann();
  account.intervalMinutes = 1u << 31;
  SaveSyncAccount(settings, account);
  EXPECT_EQ(settings.Get(kSection, "IntervalMinutes"), "15");
}

TEST(SyncAccountSettings, LineBreaksFromTheServerStayOnOneLine) {
  MemorySettingsStore settings;
  SyncAccount account = Ann();
  account.addressBookName = "Work\r\nServer=https://evil.example/";
  account.server = "dav.example.com\t";
  SaveSyncAccount(settings, account);
  EXPECT_EQ(settings.Get(kSection, "AddressBookName"), "Work  Server=https://evil.example/");
  EXPECT_EQ(settings.Get(kSection, "Server"), "dav.example.com ");
}

// The dialog refuses a server typed with a user or password; whatever
// reaches the settings leaves it out, and a file an earlier release wrote
// with one does not read it back.
TEST(SyncAccountSettings, NoUserOrPasswordInTheServerKept) {
  const struct {
    const char* server;
    const char* kept;
  } cases[] = {
      {"ann:pw@dav.example.com", "dav.example.com"},
      {"https://ann:pw@dav.example.com/dav", "https://dav.example.com/dav"},
      {"https://ann@dav.example.com/dav", "https://dav.example.com/dav"},
      {"ann@dav.example.com/dav", "dav.example.com/dav"},
      // An e-mail address is the domain to look in, kept as typed.
      {"ann@fastmail.com", "ann@fastmail.com"},
      {"https://dav.example.com/ann@home/", "https://dav.example.com/ann@home/"},
  };
  for (const auto& c : cases) {
    MemorySettingsStore settings;
    SyncAccount account = Ann();
    account.server = c.server;
    SaveSyncAccount(settings, account);
    EXPECT_EQ(settings.Get(kSection, "Server"), c.kept) << c.server;
    EXPECT_EQ(LoadSyncAccount(settings).server, c.kept) << c.server;

    MemorySettingsStore earlier;
    earlier.Write(kSection, "Server", c.server);
    EXPECT_EQ(LoadSyncAccount(earlier).server, c.kept) << c.server;
  }
}

TEST(SyncAccountSettings, ForgetEmptiesEveryKey) {
  MemorySettingsStore settings;
  SaveSyncAccount(settings, Ann());
  settings.Write("ColumnsList", "Count", "3");
  ForgetSyncAccount(settings);
  for (const char* key : {"Server", "UserName", "AddressBook", "AddressBookName", "IntervalMinutes"}) {
    EXPECT_TRUE(settings.Has(kSection, key)) << key;
    EXPECT_EQ(settings.Get(kSection, key), "") << key;
  }
  EXPECT_EQ(settings.KeyCount(kSection), 5u);
  EXPECT_EQ(settings.Get("ColumnsList", "Count"), "3");
  EXPECT_FALSE(LoadSyncAccount(settings).present());
}

TEST(CredentialTarget, NamesUserAndAddressBookWithoutSecrets) {
  const struct {
    const char* user;
    const char* book;
    const char* target;
  } cases[] = {
      {"ann", "https://dav.example.com/ann/contacts/", "Zentalo CardDAV ann at https://dav.example.com/ann/contacts/"},
      {"ann@example.com", "https://h.example/a/", "Zentalo CardDAV ann@example.com at https://h.example/a/"},
      // A password written into the URL stays out of the name.
      {"ann", "https://ann:secret@dav.example.com/ann/", "Zentalo CardDAV ann at https://dav.example.com/ann/"},
      {"ann", "https://a@b:pw@dav.example.com:8443/x", "Zentalo CardDAV ann at https://dav.example.com:8443/x"},
      // An "@" in the path is the path's.
      {"ann", "https://dav.example.com/ann@home/", "Zentalo CardDAV ann at https://dav.example.com/ann@home/"},
      {"ann", "/ann@home/", "Zentalo CardDAV ann at /ann@home/"},
      {"ann", "", "Zentalo CardDAV ann at "},
  };
  for (const auto& c : cases) {
    SyncAccount account;
    account.userName = c.user;
    account.addressBook = c.book;
    EXPECT_EQ(CredentialTarget(account), c.target) << c.book;
  }
}

TEST(CredentialTarget, EachAccountHasItsOwn) {
  SyncAccount a = Ann();
  SyncAccount b = Ann();
  b.userName = "bob";
  SyncAccount c = Ann();
  c.addressBook = "https://dav.example.com/ann/work/";
  EXPECT_NE(CredentialTarget(a), CredentialTarget(b));
  EXPECT_NE(CredentialTarget(a), CredentialTarget(c));
  // The server text as typed does not matter: the address book names the place.
  SyncAccount d = Ann();
  d.server = "https://dav.example.com/";
  EXPECT_EQ(CredentialTarget(a), CredentialTarget(d));
}

}  // namespace
