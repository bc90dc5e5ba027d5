#include "common/phone/dial_keys.h"

#include <gtest/gtest.h>

#include "common/phone/phone_number.h"

namespace zentalo::phone {
namespace {

TEST(DialKeys, WhatTheHomeLinesKeypadPressesForANumber) {
  const struct {
    const char* home;
    const char* text;
    const char* keys;
  } cases[] = {
      {"US", "+1 555 010 0100", "15550100100"},       // the home country: its national form
      {"US", "+1 (555) 010-0100", "15550100100"},
      {"US", "+44 20 7946 0958", "011442079460958"},  // another: the international prefix first
      {"US", "+44 (0)20 7946 0958", "011442079460958"},
      {"US", "+39 06 1234 5678", "011390612345678"},
      {"US", "011 44 20 7946 0958", "011442079460958"},  // without "+": as written
      {"US", "0044 20 7946 0958", "00442079460958"},
      {"US", "555-010-0100", "5550100100"},
      {"US", "1-800-FLOWERS", "18003569377"},
      {"US", "555-0100 x123", "5550100,123"},          // the extension after a pause
      {"US", "555-0100 ext. 123", "5550100,123"},
      {"US", "+1-555-010-0100;ext=9", "15550100100,9"},
      {"US", "12,345", "12,345"},                       // a pause stays where it is
      {"US", "555,,1", "555,,1"},
      {"US", "*72 555-0100", "*725550100"},             // service codes as typed
      {"US", "#31#5550100", "#31#5550100"},
      {"US", "*72#", "*72#"},
      {"US", "+999 123 4567", "0119991234567"},          // a code of no region yet: abroad still
      {"US", "+()- ", ""},                              // no digits: nothing to press
      {"US", "", ""},
      {"GB", "+44 20 7946 0958", "02079460958"},
      {"GB", "+1 555 010 0100", "0015550100100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DialKeys(c.text, *RegionByCode(c.home)), c.keys) << c.text << " from " << c.home;
  }
}

}  // namespace
}  // namespace zentalo::phone
