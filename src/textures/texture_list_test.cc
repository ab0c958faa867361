#include "textures/texture_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace kv {
namespace {

TextureNames LoadedNames() {
  TextureNames sourceNames;
  LoadTextureNames(sourceNames);
  return sourceNames;
}

struct PinnedSlot {
  int slot;
  std::string name;
};

TEST(LoadTextureNames, PutsTheListIntoSlotsOneTo213AndEndsWithTheMarker) {
  const TextureNames sourceNames = LoadedNames();
  const PinnedSlot pinned[] = {
      {1, "SW1CMT"},     {33, "SW1BRNGN"},  {34, "BIGDOOR1"},
      {41, "DOOR1"},     {52, "DOORSTOP"},  {53, "DOORTRAK"},
      {72, "STARTAN3"},  {99, "BROWN1"},    {144, "COMPUTE3"},
      {145, "BROWNWEL"}, {211, "WOODSKUL"}, {212, "SLADSKUL"},
      {213, "-1"},       {214, ""},
  };
  for (const PinnedSlot& p : pinned) {
    EXPECT_EQ(sourceNames[p.slot], p.name) << "slot " << p.slot;
  }
  EXPECT_EQ(sourceNames[0], "") << "slot 0 is never used";
}

TEST(LoadTextureNames, KeepsTheRepeatedNamesInTheirSlots) {
  const TextureNames sourceNames = LoadedNames();
  const PinnedSlot repeats[] = {
      {17, "SW1STONE"}, {18, "SW1STONE"}, {20, "SW1VINE"},  {21, "SW1VINE"},
      {22, "SW1VINE"},  {132, "MARBLE2"}, {133, "MARBLE2"},
  };
  for (const PinnedSlot& p : repeats) {
    EXPECT_EQ(sourceNames[p.slot], p.name) << "slot " << p.slot;
  }
  // Apart from these, no name repeats: 212 names, 208 different ones.
  std::vector<std::string> names(sourceNames.begin() + 1,
                                 sourceNames.begin() + 213);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  EXPECT_EQ(names.size(), 208u);
}

TEST(LoadTextureNames, StoresNamesOfFiveToEightLettersDigitsOrUnderscores) {
  const TextureNames sourceNames = LoadedNames();
  for (int slot = 1; slot <= 212; ++slot) {
    const std::string& name = sourceNames[slot];
    EXPECT_GE(name.size(), 5u) << "slot " << slot;
    EXPECT_LE(name.size(), 8u) << "slot " << slot;
    EXPECT_TRUE(std::all_of(name.begin(), name.end(),
                            [](char c) {
                              return (c >= 'A' && c <= 'Z') ||
                                     (c >= '0' && c <= '9') || c == '_';
                            }))
        << "slot " << slot << " holds " << name;
  }
}

TEST(TextureGroups, CoverSlotsOneTo211WithSlot144InTheLastTwo) {
  int slotsInRanges = 0;
  std::array<int, kLastSlot + 1> groupsOfSlot{};
  for (const TextureGroup& group : textureGroups) {
    EXPECT_GE(group.first, 1);
    EXPECT_LE(group.first, group.last);
    EXPECT_LE(group.last, 211);
    slotsInRanges += group.last - group.first + 1;
    for (int slot = group.first; slot <= group.last; ++slot) {
      ++groupsOfSlot[slot];
    }
  }
  EXPECT_EQ(slotsInRanges, 212);
  for (int slot = 1; slot <= 211; ++slot) {
    EXPECT_EQ(groupsOfSlot[slot], slot == 144 ? 2 : 1) << "slot " << slot;
  }
  for (int slot = 212; slot <= kLastSlot; ++slot) {
    EXPECT_EQ(groupsOfSlot[slot], 0) << "slot " << slot;
  }
  EXPECT_EQ(textureGroups[8].last, 144);
  EXPECT_EQ(textureGroups[9].first, 144);
}

TEST(TextureGroups, HoldTheNamesTheyAreNamedFor) {
  const TextureNames sourceNames = LoadedNames();
  const auto every = [&](TextureGroup group, auto test) {
    for (int slot = group.first; slot <= group.last; ++slot) {
      if (!test(sourceNames[slot])) return false;
    }
    return true;
  };
  const auto startsWith = [](std::string prefix) {
    return
        [prefix](const std::string& name) { return name.starts_with(prefix); };
  };
  EXPECT_TRUE(every(textureGroups[0], [](const std::string& name) {
    return name.starts_with("SW1") || name.starts_with("SW2");
  }));
  EXPECT_TRUE(every(textureGroups[1], startsWith("BIGDOOR")));
  EXPECT_TRUE(every(textureGroups[6], startsWith("LITE")));
  EXPECT_TRUE(every(textureGroups[7], startsWith("STEP")));
  // No switch lies outside the switch group.
  for (int slot = 34; slot <= 212; ++slot) {
    EXPECT_FALSE(sourceNames[slot].starts_with("SW")) << "slot " << slot;
  }
}

}  // namespace
}  // namespace kv
