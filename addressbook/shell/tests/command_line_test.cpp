/*
 * Checks how the start-up text is split into its two tokens and the user id, and how that id goes
 * into per-user file names and log lines. The id is filled only when both tokens are there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/shell/command_line.h"

namespace {

using namespace zentalo::addressbook;

TEST(StartupArguments, Table) {
  struct Case {
    std::string text;
    bool userIdToken;
    bool releaseToken;
    std::string userId;
  };
  // The id is what remains once the tokens and blanks are removed: "/userid 1 /release2.011"
  // leaves 1 and 1, giving 11. Tabs and quotes stay.
  const std::vector<Case> cases = {
      {"/release2.01 /userid 555", true, true, "555"},
      {"/userid 5 55 /release2.01", true, true, "555"},
      {"/userid abc /release2.01 extra", true, true, "abcextra"},
      {"/UserId 1 /release2.01", false, true, ""},
      {"/userid 1 /release2.00", true, false, ""},
      {"/userid 1 /release2.011", true, true, "11"},
      {"/release 2.01 /userid 7", true, false, ""},
      {"/userid\t7 \"x\" /release2.01", true, true, "\t7\"x\""},
      {"/userid/userid 4/release2.01/release2.01", true, true, "4"},
      {"", false, false, ""},
      {"/release2.01", false, true, ""},
  };
  for (const Case& c : cases) {
    const StartupArguments a = ParseStartupArguments(c.text);
    EXPECT_EQ(a.hasUserIdToken, c.userIdToken) << c.text;
    EXPECT_EQ(a.hasReleaseToken, c.releaseToken) << c.text;
    EXPECT_EQ(a.userId, c.userId) << c.text;
  }
}

TEST(StartupArguments, PerUserFilesAndLogLines) {
  // Folder and file name are joined as they are, so the folder has to bring its own trailing
  // backslash.
  EXPECT_EQ(ContactFilePathFor("C:\\Tools\\", "555"), "C:\\Tools\\Contacts$555.dat");
  EXPECT_EQ(SettingsFilePathFor("C:\\Tools\\", "555"), "C:\\Tools\\ZentaloPlugin$555.ini");
  EXPECT_EQ(ContactFilePathFor("", ""), "Contacts$.dat");
  EXPECT_EQ(SettingsFilePathFor("", "1"), "ZentaloPlugin$1.ini");
  EXPECT_EQ(StartupLogLine(), "Zentalo:  2.01");
  EXPECT_EQ(ContactsLoadedLogLine("C:\\Contacts$1.dat"), "ContactsLoaded:  C:\\Contacts$1.dat");
}

}  // namespace
