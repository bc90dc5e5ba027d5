#pragma once

#include <gtest/gtest.h>

#include <windows.h>

namespace zentalo::testing {

// Wine's desktop process, which holds the notification area, ends when the
// last program with a window has gone (the companion of an earlier test),
// and a companion started just then finds no notification area at all: no
// icon, no balloon. A hidden window of the test program's own keeps it up
// from the start. A test program that needs the area registers one:
//   ::testing::AddGlobalTestEnvironment(new NotificationAreaKeeper)
class NotificationAreaKeeper : public ::testing::Environment {
 public:
  void SetUp() override {
    window_ = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    if (window_ != nullptr) DestroyWindow(window_);
    window_ = nullptr;
  }

 private:
  HWND window_ = nullptr;
};

}  // namespace zentalo::testing
