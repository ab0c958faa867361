// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/picture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::LittleEndian32;
using testing::PictureLump;
using testing::Post;

// Each post of a column as (top, pixels).
std::vector<std::pair<int, std::vector<std::uint8_t>>> PostsOf(
    const Picture& picture, int x) {
  std::vector<std::pair<int, std::vector<std::uint8_t>>> posts;
  picture.ForEachPost(x, [&](int top, std::span<const std::uint8_t> pixels) {
    posts.emplace_back(top,
                       std::vector<std::uint8_t>(pixels.begin(), pixels.end()));
  });
  return posts;
}

using Posts = std::vector<std::pair<int, std::vector<std::uint8_t>>>;

TEST(PictureTest, GivesEachColumnsPostsInOrder) {
  const std::optional<Picture> picture =
      Picture::Of(PictureLump(2, 40, {{{0, {1, 2, 3}}, {10, {4}}}, {}}));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 2);
  EXPECT_EQ(picture->height(), 40);
  EXPECT_EQ(PostsOf(*picture, 0), (Posts{{0, {1, 2, 3}}, {10, {4}}}));
  EXPECT_EQ(PostsOf(*picture, 1), Posts{});
}

// Pictures taller than 254 rows store a post's row as an offset from the
// row before where it is not below it, as dsda-doom and woof read them.
TEST(PictureTest, ReadsTheRowsOfTallPicturesAsOffsets) {
  const std::optional<Picture> picture = Picture::Of(
      PictureLump(1, 600, {{{200, {1}}, {254, {2}}, {100, {3}}, {100, {4}}}}));
  ASSERT_TRUE(picture);
  EXPECT_EQ(PostsOf(*picture, 0),
            (Posts{{200, {1}}, {254, {2}}, {354, {3}}, {454, {4}}}));
}

TEST(PictureTest, ColumnsMaySharePosts) {
  std::string lump = PictureLump(2, 8, {{{3, {9, 9}}}, {}});
  // The second column's offset now points at the first column's posts.
  lump.replace(12, 4, lump.substr(8, 4));
  const std::optional<Picture> picture = Picture::Of(lump);
  ASSERT_TRUE(picture);
  EXPECT_EQ(PostsOf(*picture, 1), (Posts{{3, {9, 9}}}));
}

// Bytes that hold no whole picture are none: the engines would read past
// them.
TEST(PictureTest, BytesThatHoldNoWholePictureAreNone) {
  const std::string whole = PictureLump(2, 8, {{{0, {1, 2}}}, {{4, {3}}}});
  const std::string cutMidPost = whole.substr(0, whole.size() - 5);
  std::string offsetPast = whole;
  offsetPast.replace(8, 4,
                     LittleEndian32(static_cast<std::uint32_t>(whole.size())));
  std::string negativeWidth = whole;
  negativeWidth[1] = '\x80';
  const std::vector<std::pair<const char*, std::string>> broken = {
      {"empty", ""},
      {"header cut short", whole.substr(0, 7)},
      {"column offsets cut short", whole.substr(0, 12)},
      {"a column offset past the end", offsetPast},
      {"a post's pixels past the end", cutMidPost},
      {"no end mark", whole.substr(0, whole.size() - 1)},
      {"negative width", negativeWidth},
  };
  for (const auto& [why, bytes] : broken) {
    EXPECT_FALSE(Picture::Of(bytes)) << why;
  }
  EXPECT_TRUE(Picture::Of(whole));
  EXPECT_TRUE(Picture::Of(PictureLump(0, 0, {})));  // nothing to draw
}

}  // namespace
}  // namespace kv
