#include "companion/app/win/tray_icon.h"

#include <gtest/gtest.h>

#include <shellapi.h>

#include <cstring>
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

// Asks the shell about, or takes away, the icon of `owner` as Explorer's
// restart would.
bool NotifyShell(DWORD message, HWND owner) {
  NOTIFYICONDATAA data;
  std::memset(&data, 0, sizeof data);
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = owner;
  data.uID = 1;
  return Shell_NotifyIconA(message, &data) != FALSE;
}
// NIM_MODIFY that changes nothing fails for an icon the shell lacks.
bool ShellHasIcon(HWND owner) { return NotifyShell(NIM_MODIFY, owner); }
void ShellLosesIcon(HWND owner) { NotifyShell(NIM_DELETE, owner); }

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

TEST(TrayIcon, RestoreBringsBackTheIconAsLastShownAfterTheShellLostIt) {
  IconOwner owner;
  ASSERT_TRUE(owner.Create("ZentaloTrayIconTestOwner", "", WS_POPUP, 0, 0, 0, 0, 0));
  TrayIcon tray;
  tray.Attach(owner.hwnd());
  EXPECT_FALSE(tray.Restore());  // never shown: nothing to bring back
  EXPECT_FALSE(ShellHasIcon(owner.hwnd()));

  tray.Show(IDI_ZENTALOPLUGIN_NOT_READY, "ZentaloPlugin (Please plug in and start MJ)");
  tray.Show(IDI_ZENTALOPLUGIN_READY, "ZentaloPlugin (Ready)");
  ASSERT_TRUE(ShellHasIcon(owner.hwnd()));
  ShellLosesIcon(owner.hwnd());
  ASSERT_FALSE(ShellHasIcon(owner.hwnd()));

  EXPECT_TRUE(tray.Restore());
  EXPECT_TRUE(ShellHasIcon(owner.hwnd()));
  EXPECT_EQ(tray.ShownIconId(), IDI_ZENTALOPLUGIN_READY);
  EXPECT_EQ(tray.ShownTip(), "ZentaloPlugin (Ready)");
  EXPECT_TRUE(tray.ShowBalloon("Incoming call", "John Q Smith\n5550100"));

  // A broadcast while the shell still has the icon keeps one icon.
  EXPECT_TRUE(tray.Restore());
  EXPECT_TRUE(ShellHasIcon(owner.hwnd()));

  tray.Remove();
  EXPECT_FALSE(ShellHasIcon(owner.hwnd()));
  EXPECT_FALSE(tray.Restore());  // removed for good
  EXPECT_FALSE(ShellHasIcon(owner.hwnd()));
  EXPECT_EQ(tray.ShownTip(), "");
}

}  // namespace
}  // namespace zentalo::companion
