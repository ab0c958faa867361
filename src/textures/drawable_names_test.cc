// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/drawable_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kv {
namespace {

// Pads with NULs to the 8 bytes of a stored name, since the filter and the sizes are looked up by
// the whole string: a bare "BROWN1" would match nothing. A longer name would be cut.
std::string Name(const std::string& name) {
  std::string field = name;
  field.resize(8, '\0');
  return field;
}

TextureDefinitions List() {
  TextureDefinitions list;
  list.firstName = Name("AASTINKY");
  list.sizes = {{Name("AASTINKY"), {24, 72}},
                {Name("STARTAN3"), {128, 128}},
                {Name("BROWN1"), {128, 128}},
                {Name("NOTINTAB"), {64, 64}}};
  return list;
}

TEST(OnlyDrawableNamesTest, DrawsTheTableNamesTheListDefinesButItsFirst) {
  const TextureNames table = {Name("AASTINKY"), Name("STARTAN3"),
                              Name("BROWN1"), Name("SW1BRN1")};
  // The list is a temporary that is gone after this statement, so the calls below also rely on the
  // filter holding its own set of names.
  const TextureFilter isDrawable = OnlyDrawableNames(List(), table);
  ASSERT_TRUE(isDrawable);
  EXPECT_FALSE(isDrawable(Name("AASTINKY"))) << "texture number 0";
  EXPECT_TRUE(isDrawable(Name("STARTAN3")));
  EXPECT_TRUE(isDrawable(Name("BROWN1")));
  EXPECT_FALSE(isDrawable(Name("SW1BRN1"))) << "not in the list";
  EXPECT_FALSE(isDrawable(Name("NOTINTAB"))) << "not in the table";
  EXPECT_FALSE(OnlyDrawableNames(std::nullopt, table)) << "no list, no filter";
}

TEST(SizesInTest, GivesTheListsSizesOnlyWithSameSize) {
  const std::optional<TextureDefinitions> list = List();
  const TextureSizeOf sizeOf = SizesIn(list, true);
  ASSERT_TRUE(sizeOf);
  // The first texture still has a size: SizesIn leaves nothing out, and keeping texture 0 from the
  // draw is the filter's work.
  EXPECT_EQ(sizeOf(Name("AASTINKY")), (TextureSize{24, 72}));
  EXPECT_EQ(sizeOf(Name("SW1BRN1")), std::nullopt);
  EXPECT_FALSE(SizesIn(list, false));
  EXPECT_FALSE(SizesIn(std::nullopt, true));
}

}  // namespace
}  // namespace kv
