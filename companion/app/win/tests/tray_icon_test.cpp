#include "companion/app/win/tray_icon.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/window.h"
#include "resources/zentaloplugin_resource.h"

namespace zentalo::companion {
namespace {

class IconOwner : public platform::MessageMapped<IconOwner> {
 public:
  static const platform::MessageMapEntry<IconOwner> kMessageMap[];
};
const platform::MessageMapEntry<IconOwner> IconOwner::kMessageMap[] = {{0, nullptr}};

TEST(TrayIcon, BalloonNeedsTheIconInTheNotificationArea) {
  IconOwner owner;
  ASSERT_TRUE(owner.Create("ZentaloTrayIconTestOwner", "", WS_POPUP, 0, 0, 0, 0, 0));
  TrayIcon tray;
  tray.Attach(owner.hwnd());
  EXPECT_FALSE(tray.ShowBalloon("Incoming call", "John Q Smith\n5550100"));  // no icon yet
  tray.Show(IDI_ZENTALOPLUGIN_READY, "ZentaloPlugin (Ready)");
  EXPECT_TRUE(tray.ShowBalloon("Incoming call", "John Q Smith\n5550100"));
  EXPECT_TRUE(tray.ShowBalloon("Incoming call", std::string(400, 'x')));  // cut, not refused
  tray.Remove();
  EXPECT_FALSE(tray.ShowBalloon("Incoming call", "John Q Smith\n5550100"));
}

}  // namespace
}  // namespace zentalo::companion
