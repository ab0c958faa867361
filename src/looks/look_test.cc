// SPDX-License-Identifier: GPL-2.0-or-later
#include "looks/look.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kv {
namespace {

// Index 0 black, 1 white, 2 mid grey, the rest never counted.
PaletteColours Colours() {
  Palette palette{};
  palette[1] = {255, 255, 255};
  palette[2] = {128, 128, 128};
  return LabColoursOf(palette);
}

TEST(LookOfTest, OneColourIsItsOwnMeanAndDoesNotVary) {
  PixelCounts counts{};
  counts[2] = 40;
  const std::optional<Look> look = LookOf(counts, Colours());
  ASSERT_TRUE(look);
  EXPECT_NEAR(look->mean.lightness, 53.59, 0.01);
  EXPECT_DOUBLE_EQ(look->spread, 0);
}

// Half black, half white: the mean is L 50, and every pixel lies 50 from it.
// A quarter white lies nearer black, and varies less. (sRGB's white lies a
// hundred-thousandth off the axis of greys.)
TEST(LookOfTest, TheMeanAndSpreadWeighEveryPixel) {
  PixelCounts half{};
  half[0] = 10;
  half[1] = 10;
  const std::optional<Look> even = LookOf(half, Colours());
  ASSERT_TRUE(even);
  EXPECT_NEAR(even->mean.lightness, 50, 1e-4);
  EXPECT_NEAR(even->spread, 50, 1e-4);

  PixelCounts quarter{};
  quarter[0] = 30;
  quarter[1] = 10;
  const std::optional<Look> dark = LookOf(quarter, Colours());
  ASSERT_TRUE(dark);
  EXPECT_NEAR(dark->mean.lightness, 25, 1e-4);
  EXPECT_NEAR(dark->spread, std::sqrt(0.75 * 25 * 25 + 0.25 * 75 * 75), 1e-4);
}

TEST(LookOfTest, NoPixelsNoLook) {
  EXPECT_FALSE(LookOf(PixelCounts{}, Colours()));
}

// A colour difference and a spread difference of the same size count the
// same, and together as the sides of a right angle.
TEST(LookDistanceTest, WeighsMeanAndSpreadAlike) {
  const Look grey{{50, 0, 0}, 10};
  EXPECT_DOUBLE_EQ(LookDistance(grey, grey), 0);
  EXPECT_DOUBLE_EQ(LookDistance(grey, {{50, 0, 0}, 22}), 12);
  EXPECT_DOUBLE_EQ(LookDistance(grey, {{62, 0, 0}, 10}), 12);
  EXPECT_DOUBLE_EQ(LookDistance(grey, {{53, 4, 0}, 22}), 13);
  EXPECT_DOUBLE_EQ(LookDistance({{53, 4, 0}, 22}, grey), 13);
}

}  // namespace
}  // namespace kv
