/*
 * Reads settings from an empty temporary folder, then writes the file there and reads two of them
 * again with the same arguments. The order matters: the defaults can be seen only before the file
 * exists, and the second reads show that the earlier answers were not kept.
 */
#include "common/win/program_settings.h"

#include <gtest/gtest.h>

#include "common/program_settings_keys.h"
#include "tests/support/test_files.h"

namespace zentalo::settings {
namespace {

TEST(ProgramSettings, FileValuesOverrideDefaults) {
  zentalo::testing::TempFolder folder;
  using namespace settings;
  EXPECT_EQ(ReadProgramSetting(folder.path(), kCompanionSection, kUpdateServerKey, kDefaultUpdateServer),
            kDefaultUpdateServer);
  EXPECT_EQ(ReadProgramSettingInt(folder.path(), kAddressBookSection, kCallerNamePortKey, kDefaultCallerNamePort),
            kDefaultCallerNamePort);
  // Compared as std::string, so that the characters count and not an address.
  EXPECT_EQ(std::string(ReadHomeLine(folder.path()).code), "US");

  ASSERT_TRUE(zentalo::testing::WriteFileBytes(folder.path() + kFileName,
                                      "[Companion]\r\nUpdateServer=https://127.0.0.1:8443\r\n"
                                      "[AddressBook]\r\nCallerNamePort=40000\r\n"));
  EXPECT_EQ(ReadProgramSetting(folder.path(), kCompanionSection, kUpdateServerKey, kDefaultUpdateServer),
            "https://127.0.0.1:8443");
  EXPECT_EQ(ReadProgramSettingInt(folder.path(), kAddressBookSection, kCallerNamePortKey, kDefaultCallerNamePort),
            40000);
}

}  // namespace
}  // namespace zentalo::settings
