// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/texture_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace kv {
namespace {

// Checks the built-in name table and its groups against slot numbers written out by hand, so that
// a name added, dropped or moved fails at the slot it disturbs. The loader's tests compare padded
// strings from LoadTextureNames, while the spelling test reads textureList itself, before any
// padding. The group tests work from the ranges in textureGroups, first counting how often each
// slot is covered, then looking at the names inside. The tests share no state: each loads or reads
// what it needs.
struct PinnedSlot {
  int slot;
  std::string name;
};

// A name as the WAD stores it: filled with NUL characters to 8.
std::string Filled(std::string name) {
  // The NULs count towards a std::string's length, so "DOOR1" with its 5 characters would not
  // equal the 8 bytes of the slot.
  name.resize(8, '\0');
  return name;
}

TEST(LoadTextureNames, PutsTheListIntoItsSlotsFilledToEightBytes) {
  const TextureNames sourceNames = LoadTextureNames();
  // Most pins stand at the first or last slot of a group, where a shift by one would put a name
  // into the wrong group.
  const PinnedSlot pinned[] = {
      {0, "SW1CMT"},     {32, "SW1BRNGN"},  {33, "BIGDOOR1"},
      {40, "DOOR1"},     {51, "DOORSTOP"},  {52, "DOORTRAK"},
      {71, "STARTAN3"},  {98, "BROWN1"},    {143, "COMPUTE3"},
      {144, "BROWNWEL"}, {210, "WOODSKUL"}, {211, "SLADSKUL"},
  };
  for (const PinnedSlot& p : pinned) {
    EXPECT_EQ(sourceNames[p.slot], Filled(p.name)) << "slot " << p.slot;
  }
  for (const std::string& name : sourceNames) EXPECT_EQ(name.size(), 8u);
}

TEST(LoadTextureNames, KeepsTheRepeatedNamesInTheirSlots) {
  const TextureNames sourceNames = LoadTextureNames();
  const PinnedSlot repeats[] = {
      {16, "SW1STONE"}, {17, "SW1STONE"}, {19, "SW1VINE"},  {20, "SW1VINE"},
      {21, "SW1VINE"},  {131, "MARBLE2"}, {132, "MARBLE2"},
  };
  for (const PinnedSlot& p : repeats) {
    EXPECT_EQ(sourceNames[p.slot], Filled(p.name)) << "slot " << p.slot;
  }
  // Apart from these, no name repeats: 212 names, 208 different ones.
  std::vector<std::string> names(sourceNames.begin(), sourceNames.end());
  // Sorted first because std::unique drops only neighbours that are equal. "SW1STONE" and
  // "MARBLE2" lose one copy each and "SW1VINE" two: 212 - 4 = 208.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  EXPECT_EQ(names.size(), 208u);
}

TEST(LoadTextureNames, StoresNamesOfFiveToEightLettersDigitsOrUnderscores) {
  for (std::size_t slot = 0; slot < textureList.size(); ++slot) {
    const std::string_view name = textureList[slot];
    EXPECT_GE(name.size(), 5u) << "slot " << slot;
    // LoadTextureNames would cut a name of nine characters to 8 without an error, so the length is
    // checked on the unpadded list.
    EXPECT_LE(name.size(), 8u) << "slot " << slot;
    EXPECT_TRUE(std::all_of(name.begin(), name.end(),
                            [](char c) {
                              return (c >= 'A' && c <= 'Z') ||
                                     (c >= '0' && c <= '9') || c == '_';
                            }))
        << "slot " << slot << " holds " << name;
  }
}

TEST(TextureGroups, CoverSlotsZeroTo210WithSlot143InTheLastTwo) {
  int slotsInRanges = 0;
  std::array<int, kTextureCount> groupsOfSlot{};
  for (const TextureGroup& group : textureGroups) {
    EXPECT_GE(group.first, 0);
    EXPECT_LE(group.first, group.last);
    EXPECT_LE(group.last, 210);
    slotsInRanges += group.last - group.first + 1;
    for (int slot = group.first; slot <= group.last; ++slot) {
      ++groupsOfSlot[slot];
    }
  }
  // Slots 0 to 210 make 211, and slot 143 counts twice. That this equals kTextureCount is chance,
  // since slot 211 adds nothing.
  EXPECT_EQ(slotsInRanges, 212);
  for (int slot = 0; slot <= 210; ++slot) {
    EXPECT_EQ(groupsOfSlot[slot], slot == 143 ? 2 : 1) << "slot " << slot;
  }
  EXPECT_EQ(groupsOfSlot[211], 0) << "SLADSKUL is in no group";
  EXPECT_EQ(textureGroups[8].last, 143);
  EXPECT_EQ(textureGroups[9].first, 143);
}

TEST(TextureGroups, HoldTheNamesTheyAreNamedFor) {
  const TextureNames sourceNames = LoadTextureNames();
  const auto every = [&](TextureGroup group, auto test) {
    for (int slot = group.first; slot <= group.last; ++slot) {
      if (!test(sourceNames[slot])) return false;
    }
    return true;
  };
  // The prefix is captured by value, because the returned lambda outlives this call's parameter.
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
  for (int slot = 33; slot < kTextureCount; ++slot) {
    EXPECT_FALSE(sourceNames[slot].starts_with("SW")) << "slot " << slot;
  }
}

}  // namespace
}  // namespace kv
