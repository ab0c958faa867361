// SPDX-License-Identifier: GPL-2.0-or-later
#include "lookup/name_lookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/fault.h"
#include "textures/texture_list.h"

namespace kv {
namespace {

std::string Filled(std::string name) {
  name.resize(kTextureNameWidth, '\0');
  return name;
}

std::string NameOfWord(std::uint64_t word) {
  std::string name(kTextureNameWidth, '\0');
  std::memcpy(name.data(), &word, kTextureNameWidth);
  return name;
}

std::vector<std::string> TableNames() {
  const TextureNames names = LoadTextureNames();
  return {names.begin(), names.end()};
}

// Names as a game's texture list holds them, numbered runs of a few stems,
// which differ in one or two characters.
std::vector<std::string> NumberedNames(int count) {
  const std::vector<std::string> stems = {"TEX", "SW1", "BRICK", "W", "Z_"};
  std::vector<std::string> names;
  for (int i = 0; names.size() < static_cast<std::size_t>(count); ++i) {
    names.push_back(Filled(stems[i % stems.size()] + std::to_string(i)));
  }
  return names;
}

// Names of eight random bytes: none a game would use, but the lookup must
// not depend on the bytes being letters.
std::vector<std::string> RandomNames(int count, unsigned seed = 5) {
  std::mt19937_64 generator(seed);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(NameOfWord(generator()));
  return names;
}

const std::uint8_t* Bytes(const std::string& name) {
  return reinterpret_cast<const std::uint8_t*>(name.data());
}

// A distinct substitute for each name, so that a name that shared its
// bucket with another would find the other's.
std::string SubstituteOf(std::size_t i) {
  return Filled(std::string("S").append(std::to_string(i)));
}

// Every size a run may spread: the table's names, a run's draw among a
// Freedoom list's 800 or so, a megawad's thousands, up to the 32,768 a list
// may hold, and sets of the words that stand in for empty buckets.
TEST(NameLookup, FindsEveryNameItGivesAndNoOtherWord) {
  const std::vector<std::vector<std::string>> cases = {
      TableNames(),
      NumberedNames(800),
      RandomNames(800),
      NumberedNames(4000),
      RandomNames(32768),
      {},
      {NameOfWord(0)},
      {NameOfWord(0), NameOfWord(std::uint64_t{1} << 63), NameOfWord(1),
       NameOfWord(~std::uint64_t{0})},
  };
  for (const std::vector<std::string>& names : cases) {
    NameLookup lookup(names);
    const std::set<std::string> distinct(names.begin(), names.end());
    std::size_t i = 0;
    std::vector<std::string> substitutes;
    for (const std::string& name : distinct) {
      substitutes.push_back(SubstituteOf(i++));
      lookup.Give(name, substitutes.back().data());
    }
    i = 0;
    for (const std::string& name : distinct) {
      const FieldSubstitute found = lookup.Find(Bytes(name));
      ASSERT_TRUE(found.replaced) << names.size() << " names, name " << i;
      ASSERT_EQ(std::string(found.name, kTextureNameWidth), substitutes[i])
          << names.size() << " names, name " << i;
      ++i;
    }
    std::vector<std::string> others = RandomNames(2000, 11);
    for (const std::uint64_t word : {std::uint64_t{0}, std::uint64_t{1} << 63,
                                     std::uint64_t{1}, ~std::uint64_t{0}}) {
      others.push_back(NameOfWord(word));
    }
    for (const std::string& other : others) {
      if (distinct.contains(other)) continue;
      ASSERT_FALSE(lookup.Find(Bytes(other)).replaced)
          << names.size() << " names";
    }
  }
}

TEST(NameLookup, GivesNothingBeforeGiveAndAfterWithhold) {
  const std::vector<std::string> names = TableNames();
  NameLookup lookup(names);
  for (const std::string& name : names) {
    EXPECT_FALSE(lookup.Find(Bytes(name)).replaced) << name.c_str();
  }
  const std::string substitute = Filled("DOOR3");
  lookup.Give(Filled("DOOR1"), substitute.data());
  lookup.Give(Filled("DOORHI"), Filled("DOORHI").data());
  EXPECT_TRUE(lookup.Find(Bytes(Filled("DOOR1"))).replaced);
  // A name drawn for itself is written all the same.
  EXPECT_TRUE(lookup.Find(Bytes(Filled("DOORHI"))).replaced);
  lookup.Withhold(Filled("DOOR1"));
  EXPECT_FALSE(lookup.Find(Bytes(Filled("DOOR1"))).replaced);
  EXPECT_TRUE(lookup.Find(Bytes(Filled("DOORHI"))).replaced);
}

// The names compare as the WAD stores them: all 8 bytes.
TEST(NameLookup, ComparesAllEightBytes) {
  const std::vector<std::string> names = TableNames();
  NameLookup lookup(names);
  for (const std::string& name : names) lookup.Give(name, name.data());
  using namespace std::string_literals;
  for (const std::string& field :
       {"sw1vine\0"s, "DOOR1\0AB"s, "-\0\0\0\0\0\0\0"s, std::string(8, '\0'),
        "STARTAN2"s}) {
    EXPECT_FALSE(lookup.Find(Bytes(field)).replaced) << field.c_str();
  }
}

// The table's names and a Freedoom list's take one level of buckets, at
// most 1 MiB; a megawad's thousands take memory in step with them.
TEST(NameLookup, TakesMemoryInStepWithTheNames) {
  EXPECT_LE(NameLookup(TableNames()).byteCount(), std::size_t{4096} * 16);
  EXPECT_LE(NameLookup(NumberedNames(800)).byteCount(), std::size_t{1} << 20);
  for (const int count : {3000, 32768}) {
    EXPECT_LE(NameLookup(RandomNames(count)).byteCount(),
              static_cast<std::size_t>(count) * 4 * 20)
        << count;
  }
}

TEST(NameLookup, RefusesANameNotFilledToEightBytes) {
  EXPECT_THROW(NameLookup(std::vector<std::string>{"DOOR1"}), Fault);
}

}  // namespace
}  // namespace kv
