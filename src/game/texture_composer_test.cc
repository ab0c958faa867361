// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/texture_composer.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::PictureLump;
using testing::Post;
using testing::SolidPictureLump;

// The counted pixels as index: count, the indices counted only.
std::map<int, std::uint32_t> Counted(const PixelCounts& counts) {
  std::map<int, std::uint32_t> counted;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (counts[i]) counted[static_cast<int>(i)] = counts[i];
  }
  return counted;
}

Picture PictureOf(const std::string& lump) { return *Picture::Of(lump); }

std::optional<PixelCounts> Compose(const TextureLayout& texture,
                                   const std::vector<const Picture*>& pictures,
                                   std::uint64_t budget = 1 << 20) {
  CompositionBudget steps(budget);
  return ComposeTexture(texture, pictures, steps);
}

TEST(ComposeTextureTest, EachPatchIsDrawnOverTheOnesBefore) {
  const Picture wall = PictureOf(SolidPictureLump(2, 2, 1));
  const Picture spot = PictureOf(SolidPictureLump(1, 1, 2));
  const TextureLayout texture{"T", 2, 2, {{0, 0, 0}, {1, 1, 1}}};
  const auto counts = Compose(texture, {&wall, &spot});
  ASSERT_TRUE(counts);
  EXPECT_EQ(Counted(*counts), (std::map<int, std::uint32_t>{{1, 3}, {2, 1}}));
  // Placed the other way round, the wall covers the spot.
  const TextureLayout under{"T", 2, 2, {{1, 1, 1}, {0, 0, 0}}};
  EXPECT_EQ(Counted(*Compose(under, {&spot, &wall})),
            (std::map<int, std::uint32_t>{{1, 4}}));
}

// A patch that stands above and left of the texture shows only the pixels
// that fall inside it, as Boom's ports and the composites of every engine
// draw them.
TEST(ComposeTextureTest, APatchIsCutToTheTexture) {
  const std::vector<Post> column{{0, {1, 2, 3, 4, 5, 6}}};
  const Picture tall = PictureOf(PictureLump(2, 6, {column, column}));
  const TextureLayout texture{"T", 4, 3, {{-1, -2, 0}}};
  const auto counts = Compose(texture, {&tall});
  ASSERT_TRUE(counts);
  // Column 0 of the texture shows the patch's column 1, rows 2 to 4.
  EXPECT_EQ(Counted(*counts),
            (std::map<int, std::uint32_t>{{3, 1}, {4, 1}, {5, 1}}));
}

TEST(ComposeTextureTest, RowsNoPatchCoversAreNotCounted) {
  const Picture holes =
      PictureOf(PictureLump(2, 8, {{{1, {7, 7}}, {5, {8}}}, {}}));
  const TextureLayout texture{"T", 16, 8, {{3, 0, 0}}};
  EXPECT_EQ(Counted(*Compose(texture, {&holes})),
            (std::map<int, std::uint32_t>{{7, 2}, {8, 1}}));
  const TextureLayout bare{"T", 16, 8, {}};
  EXPECT_TRUE(Counted(*Compose(bare, {})).empty());
}

// A tall patch's post may start above the end of the one before it (its
// top, no greater than the last, is an offset from it): the later is drawn
// over the earlier, alone in its column or not, and cut to the texture.
TEST(ComposeTextureTest, APostOverTheOneBeforeItCoversIt) {
  const std::vector<Post> overlapping{{4, {1, 1, 1, 1}}, {2, {2, 2, 2}}};
  const Picture tall = PictureOf(PictureLump(1, 9, {overlapping}));
  const TextureLayout alone{"T", 1, 8, {{0, 0, 0}}};
  EXPECT_EQ(Counted(*Compose(alone, {&tall})),
            (std::map<int, std::uint32_t>{{1, 2}, {2, 2}}));
  const Picture spot = PictureOf(SolidPictureLump(1, 1, 3));
  const TextureLayout under{"T", 1, 8, {{0, 0, 0}, {0, 0, 1}}};
  EXPECT_EQ(Counted(*Compose(under, {&spot, &tall})),
            (std::map<int, std::uint32_t>{{1, 2}, {2, 2}, {3, 1}}));
}

TEST(ComposeTextureTest, TexturesOfNoSizeShowNothingAndHugeOnesAreNotComposed) {
  const Picture wall = PictureOf(SolidPictureLump(2, 2, 1));
  EXPECT_TRUE(Counted(*Compose({"T", 0, 8, {{0, 0, 0}}}, {&wall})).empty());
  EXPECT_TRUE(Counted(*Compose({"T", 8, -8, {{0, 0, 0}}}, {&wall})).empty());
  EXPECT_FALSE(Compose({"T", 4096, 2048, {{0, 0, 0}}}, {&wall}));
  EXPECT_TRUE(Compose({"T", 2048, 2048, {{0, 0, 0}}}, {&wall}, 1 << 24));
}

// Once spent, the budget stops this texture and every one after it.
TEST(ComposeTextureTest, StopsWhenTheBudgetRunsOut) {
  const Picture wall = PictureOf(SolidPictureLump(64, 64, 1));
  const TextureLayout texture{"T", 64, 64, {{0, 0, 0}}};
  CompositionBudget budget(20000);  // one such texture takes 12416 steps
  EXPECT_TRUE(ComposeTexture(texture, {{&wall}}, budget));
  EXPECT_FALSE(ComposeTexture(texture, {{&wall}}, budget));
  const TextureLayout tiny{"T", 1, 1, {{0, 0, 0}}};
  EXPECT_FALSE(ComposeTexture(tiny, {{&wall}}, budget));
}

}  // namespace
}  // namespace kv
