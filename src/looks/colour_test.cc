// SPDX-License-Identifier: GPL-2.0-or-later
#include "looks/colour.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// Checks LabOf against reference values and ColourDistance against distances worked out by hand.
// Each Known pairs an sRGB input with the Lab value expected of it.
struct Known {
  Rgb srgb;
  Lab lab;
};

// Reference values of sRGB colours in CIE L*a*b* (D65).
TEST(LabOfTest, GivesTheReferenceValuesOfSrgbColours) {
  const Known known[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{255, 255, 255}, {100, 0, 0}},
      {{255, 0, 0}, {53.24, 80.09, 67.20}},
      {{0, 255, 0}, {87.73, -86.18, 83.18}},
      {{0, 0, 255}, {32.30, 79.19, -107.86}},
      {{128, 128, 128}, {53.59, 0, 0}},
      {{10, 10, 10}, {2.74, 0, 0}},  // on the straight line near black
  };
  for (const Known& k : known) {
    const Lab lab = LabOf(k.srgb);
    // The references are given to two decimals, hence the tolerance; the cast prints the channel
    // as a number, not a character.
    EXPECT_NEAR(lab.lightness, k.lab.lightness, 0.01) << int(k.srgb.red);
    EXPECT_NEAR(lab.a, k.lab.a, 0.01) << int(k.srgb.red);
    EXPECT_NEAR(lab.b, k.lab.b, 0.01) << int(k.srgb.red);
  }
}

TEST(ColourDistanceTest, IsThePlainDistanceInLab) {
  EXPECT_DOUBLE_EQ(ColourDistance({50, 10, -10}, {50, 10, -10}), 0);
  // Lightness differs by 3 and a by 4: sqrt(9 + 16) = 5.
  EXPECT_DOUBLE_EQ(ColourDistance({50, 0, 0}, {53, 4, 0}), 5);
  EXPECT_DOUBLE_EQ(ColourDistance({0, 0, 0}, {100, 0, 0}), 100);
}

}  // namespace
}  // namespace kv
