#include "companion/app/win/tray_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window.h"
#include "resources/zentaloplugin_resource.h"

namespace zentalo::companion {
namespace {

struct SeenItem {
  std::string text;
  UINT id;
  bool greyed;
};

std::vector<SeenItem> g_seen;

// Runs while the menu's modal loop is up: records the items, then ends it.
void CALLBACK InspectOpenMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND popup = FindWindowA("#32768", nullptr);
  if (popup == nullptr || !IsWindowVisible(popup)) return;
  KillTimer(nullptr, timer);
  HMENU menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[64] = {};
    GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
    const UINT state = GetMenuState(menu, i, MF_BYPOSITION);
    g_seen.push_back({text, GetMenuItemID(menu, i), (state & MF_GRAYED) != 0});
  }
  EndMenu();
}

class Owner : public platform::MessageMapped<Owner> {
 public:
  static const platform::MessageMapEntry<Owner> kMessageMap[];
};
const platform::MessageMapEntry<Owner> Owner::kMessageMap[] = {{0, nullptr}};

std::vector<SeenItem> OpenMenu(bool ready) {
  g_seen.clear();
  Owner owner;
  owner.Create("ZentaloTrayMenuOwner", "owner", WS_POPUP, 0, 0, 0, 10, 10);
  SetTimer(nullptr, 0, 10, &InspectOpenMenu);
  ShowTrayMenu(owner.hwnd(), ready);
  return g_seen;
}

TEST(TrayMenu, ItemsInOrderWithContactsGreyUntilReady) {
  const std::vector<SeenItem> notReady = OpenMenu(false);
  ASSERT_EQ(notReady.size(), 10u);
  const std::vector<std::pair<std::string, UINT>> expected = {
      {"About", 100},     {"", 0}, {"Help", 154}, {"", 0}, {"Contacts", 32777}, {"Recent Calls", 32778},
      {"", 0}, {"Update Check", 32776}, {"", 0}, {"Exit", 32774}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(notReady[i].text, expected[i].first) << i;
    EXPECT_EQ(notReady[i].id, expected[i].second) << i;
    if (notReady[i].id != 0) {  // separators aside
      EXPECT_EQ(notReady[i].greyed, notReady[i].id == 32777 || notReady[i].id == 32778) << i;
    }
  }

  const std::vector<SeenItem> ready = OpenMenu(true);
  ASSERT_EQ(ready.size(), 10u);
  for (const SeenItem& item : ready) {
    if (item.id != 0) {
      EXPECT_FALSE(item.greyed) << item.text;
    }
  }
}

}  // namespace
}  // namespace zentalo::companion
