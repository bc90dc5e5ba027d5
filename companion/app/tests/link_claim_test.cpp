#include <gtest/gtest.h>

#include <string>

#include "companion/app/link_claim.h"

namespace zentalo::companion {
namespace {

TEST(LinkClaim, TakesOnlyAFreeSchemeOrItsOwn) {
  struct Case {
    std::string command;
    bool zentalos;
    bool mayClaim;
  };
  const Case cases[] = {
      {"", false, true},
      {"  ", false, true},
      {"\"C:\\Users\\ann\\AppData\\Local\\Programs\\Zentalo\\ZentaloPlugin.exe\" /dial \"%1\"", true, true},
      {"\"D:\\Old\\ZENTALOPLUGIN.EXE\" /dial \"%1\"", true, true},
      {"C:\\Zentalo\\ZentaloPlugin.exe /dial %1", true, true},
      {"\"C:\\Program Files\\Skype\\Skype.exe\" /uri:\"%1\"", false, false},
      {"\"C:\\Other\\MyZentaloPlugin.exe\" \"%1\"", false, false},
      {"\"C:\\Other\\phone.exe\" --from ZentaloPlugin.exe.bak \"%1\"", false, false},
      {"rundll32.exe url.dll,FileProtocolHandler %1", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsZentaloLinkCommand(c.command), c.zentalos) << c.command;
    EXPECT_EQ(MayClaimLinkScheme(c.command), c.mayClaim) << c.command;
  }
}

}  // namespace
}  // namespace zentalo::companion
