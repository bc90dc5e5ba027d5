#include "common/dpi_scale.h"

#include <gtest/gtest.h>

namespace zentalo {
namespace {

struct ScaleCase {
  int length;
  int dpi;
  int scaled;
};

TEST(DpiScale, ScalesToTheNearestPixel) {
  const ScaleCase cases[] = {
      {17, 96, 17},   {17, 120, 21},   {17, 144, 26},  {17, 192, 34},  {575, 144, 863},
      {50, 144, 75},  {-12, 144, -18}, {-13, 144, -20}, {0, 144, 0},   {1, 120, 1},
      {32767, 192, 65534},
  };
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(ScaleToDpi(c.length, c.dpi), c.scaled) << c.length << " at " << c.dpi;
  }
}

// A width the user left alone is saved as it was read, at any DPI from 96.
TEST(DpiScale, ScalingUpAndBackDownGivesTheLengthBack) {
  for (int dpi : {96, 110, 120, 144, 168, 192, 240, 288}) {
    for (int length = -300; length <= 3000; ++length) {
      ASSERT_EQ(ScaleFromDpi(ScaleToDpi(length, dpi), dpi), length) << length << " at " << dpi;
    }
  }
  EXPECT_EQ(ScaleFromDpi(150, 0), 150);  // an unknown DPI scales nothing
}

}  // namespace
}  // namespace zentalo
