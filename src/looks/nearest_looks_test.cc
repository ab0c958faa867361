// SPDX-License-Identifier: GPL-2.0-or-later
#include "looks/nearest_looks.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv {
namespace {

Look Grey(double lightness) { return {{lightness, 0, 0}, 5}; }

TEST(NearestLooksTest, TheNearestFirstAndTiesToTheEarlierMember) {
  const std::vector<std::optional<Look>> members = {
      Grey(90), Grey(45), std::nullopt, Grey(55), Grey(52), Grey(10), Grey(48)};
  EXPECT_EQ(NearestLooks(Grey(50), members, 3),
            (std::vector<std::size_t>{4, 6, 1}));
  // 90 and 10 lie 40 from 50 alike: the earlier goes first.
  EXPECT_EQ(NearestLooks(Grey(50), members, 5),
            (std::vector<std::size_t>{4, 6, 1, 3, 0}));
}

TEST(NearestLooksTest, FewerWhenFewerMembersHaveALook) {
  const std::vector<std::optional<Look>> members = {std::nullopt, Grey(20),
                                                    std::nullopt};
  EXPECT_EQ(NearestLooks(Grey(50), members), std::vector<std::size_t>{1});
  EXPECT_TRUE(NearestLooks(Grey(50), {}).empty());
}

TEST(NearestLooksTest, SpreadCountsAsMuchAsColour) {
  // A smooth grey of the same colour lies farther than a busier one of a
  // near colour.
  const std::vector<std::optional<Look>> members = {Look{{50, 0, 0}, 40},
                                                    Look{{47, 0, 0}, 8}};
  EXPECT_EQ(NearestLooks(Look{{50, 0, 0}, 5}, members, 1),
            std::vector<std::size_t>{1});
}

}  // namespace
}  // namespace kv
