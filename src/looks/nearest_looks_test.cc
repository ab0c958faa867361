// SPDX-License-Identifier: GPL-2.0-or-later
#include "looks/nearest_looks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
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

// The index finds what measuring every member finds, ties and all: over
// looks on a coarse grid, where many lie equally far and many are one look,
// over looks spread finely, where the squares and LookDistance round apart,
// with and without members lacking a look, for every member left out in
// turn and for none.
TEST(NearestLookIndexTest, FindsWhatMeasuringEveryMemberFinds) {
  std::mt19937 random(1993);
  struct Case {
    const char* what;
    std::size_t members;
    double grid;  // the looks' numbers are whole multiples of it
    double reach;
  };
  const Case cases[] = {
      {"a few, on a grid of ties", 20, 10, 40},
      {"hundreds on a grid of ties", 700, 5, 60},
      {"thousands, finely spread", 3000, 0, 100},
      {"thousands of a dozen looks", 2000, 50, 60},
  };
  for (const Case& c : cases) {
    std::uniform_real_distribution<double> number(-c.reach, c.reach);
    const auto value = [&] {
      const double x = number(random);
      return c.grid > 0 ? std::round(x / c.grid) * c.grid : x;
    };
    std::vector<std::optional<Look>> members;
    for (std::size_t i = 0; i < c.members; ++i) {
      if (random() % 10 == 0) {
        members.push_back(std::nullopt);
      } else {
        members.push_back(
            Look{{value() + c.reach, value(), value()}, std::abs(value())});
      }
    }
    const NearestLookIndex index(members);
    const std::size_t step = c.members > 100 ? 7 : 1;
    for (std::size_t left = 0; left <= c.members; left += step) {
      const Look own = left < c.members && members[left]
                           ? *members[left]
                           : Look{{value() + c.reach, value(), value()}, 3};
      // NearestLooks of the members with the one left out, its indices
      // told back as the members'.
      std::vector<std::optional<Look>> others;
      std::vector<std::size_t> indexOf;
      for (std::size_t i = 0; i < c.members; ++i) {
        if (i == left) continue;
        others.push_back(members[i]);
        indexOf.push_back(i);
      }
      for (const std::size_t count : {std::size_t{1}, std::size_t{4}}) {
        std::vector<std::size_t> expected;
        for (const std::size_t i : NearestLooks(own, others, count)) {
          expected.push_back(indexOf[i]);
        }
        ASSERT_EQ(index.Nearest(own, left, count), expected)
            << c.what << ", " << left << " left out, " << count;
      }
    }
  }
}

TEST(NearestLookIndexTest, NoneAmongNoLooks) {
  const std::vector<std::optional<Look>> none = {std::nullopt, std::nullopt};
  EXPECT_TRUE(NearestLookIndex(none).Nearest(Grey(50), 5).empty());
  const std::vector<std::optional<Look>> one = {Grey(20)};
  EXPECT_TRUE(NearestLookIndex(one).Nearest(Grey(50), 0).empty());
  EXPECT_EQ(NearestLookIndex(one).Nearest(Grey(50), 1),
            std::vector<std::size_t>{0});
}

}  // namespace
}  // namespace kv
