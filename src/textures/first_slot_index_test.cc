/*
 * Checks the index against a plain scan of the same names, and against slots worked out by hand. A
 * list of names is indexed by position, so the expected slot of a name is its first place in the
 * list. The cases cover near misses, repeats, lengths other than 8, a full table and reuse after
 * clearing.
 */
#include "textures/first_slot_index.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fault.h"
#include "textures/texture_list.h"

namespace kv {
namespace {

using namespace std::string_literals;

// The lookup by a straight scan in slot order, to judge the index against.
std::optional<int> FirstSlotByScan(const std::vector<std::string>& names,
                                   std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return std::nullopt;
}

FirstSlotIndex IndexOf(const std::vector<std::string>& names) {
  FirstSlotIndex index;
  for (std::size_t i = 0; i < names.size(); ++i) {
    index.Add(names[i], static_cast<int>(i));
  }
  return index;
}

// The built-in table as the walk sees it, every name filled to 8 with NULs,
// and after it eight NULs, the word 0.
std::vector<std::string> FilledTableNames() {
  const TextureNames sourceNames = LoadTextureNames();
  std::vector<std::string> names(sourceNames.begin(), sourceNames.end());
  // Word 0 is also what an unused bucket holds, so only the bucket's slot tells this name from no
  // name.
  names.push_back(std::string(8, '\0'));
  return names;
}

TEST(FirstSlotIndex, FindsWhatAScanFindsForEveryNameAndEveryOneByteChange) {
  const std::vector<std::string> names = FilledTableNames();
  const FirstSlotIndex index = IndexOf(names);
  for (const std::string& name : names) {
    EXPECT_EQ(index.Find(name), FirstSlotByScan(names, name)) << name.c_str();
    for (std::size_t at = 0; at < name.size(); ++at) {
      for (const char change : {'\0', 'A', '\x80', '\xff'}) {
        std::string changed = name;
        // The extra ^ 1 keeps the change from being nothing: the four values flip the bits 01, 40,
        // 81 and FE.
        changed[at] = static_cast<char>(changed[at] ^ change ^ 1);
        EXPECT_EQ(index.Find(changed), FirstSlotByScan(names, changed))
            << changed.c_str() << " at " << at;
      }
    }
  }
}

TEST(FirstSlotIndex, RepeatedNamesKeepTheirFirstSlot) {
  const FirstSlotIndex index =
      IndexOf({"SW1STONE", "SW1VINE\0"s, "SW1STONE", "SW1VINE\0"s});
  EXPECT_EQ(index.Find("SW1STONE"), 0);
  EXPECT_EQ(index.Find("SW1VINE\0"s), 1);
}

TEST(FirstSlotIndex, MatchesTheLengthAsWellAsTheBytes) {
  // Names not filled to 8 and their filled forms are different names.
  const FirstSlotIndex index = IndexOf({"DOOR1", "", "DOOR1\0\0\0"s, "-1"});
  EXPECT_EQ(index.Find("DOOR1"), 0);
  EXPECT_EQ(index.Find(""), 1);
  EXPECT_EQ(index.Find("DOOR1\0\0\0"s), 2);
  EXPECT_EQ(index.Find("-1"), 3);
  EXPECT_EQ(index.Find("-1\0\0\0\0\0\0"s), std::nullopt);
  // The lookup of word 0 matches an unused bucket at once and gets its slot of -1, which Find
  // turns into no result.
  EXPECT_EQ(index.Find(std::string(8, '\0')), std::nullopt);
  // Six bytes here and nine below: both go to the scan, where std::string compares lengths too, so
  // neither equals the five-byte name.
  EXPECT_EQ(index.Find("DOOR1\0"s), std::nullopt);
  EXPECT_EQ(index.Find("DOOR1\0\0\0\0"s), std::nullopt);
}

TEST(FirstSlotIndex, HoldsItsCapacityOfNamesThatShareBuckets) {
  // More names than half the buckets: many probe past others.
  std::vector<std::string> names;
  for (std::size_t i = 0; i < FirstSlotIndex::kCapacity; ++i) {
    // Counting from 10000 keeps five digits, TEX10000 to TEX10255, so each name is 8 bytes and
    // goes into the table.
    names.push_back("TEX" + std::to_string(10000 + i));
  }
  FirstSlotIndex index = IndexOf(names);
  for (const std::string& name : names) {
    EXPECT_EQ(index.Find(name), FirstSlotByScan(names, name)) << name;
  }
  EXPECT_EQ(index.Find("TEX99999"), std::nullopt);
  EXPECT_THROW(index.Add("ONETOOMA", 1000), Fault);
  // Add looks the name up before it tests the capacity, so a full table still accepts a repeat,
  // and slot 1000 is dropped.
  EXPECT_NO_THROW(index.Add("TEX10000", 1000));  // held already
  EXPECT_EQ(index.Find("TEX10000"), 0);
}

TEST(FirstSlotIndex, ClearForgetsEveryName) {
  // One name for the scanned list and two for the table, so that both stores must be emptied.
  FirstSlotIndex index = IndexOf({"DOOR1", "STARTAN3", std::string(8, '\0')});
  index.Clear();
  for (const std::string& name :
       {"DOOR1"s, "STARTAN3"s, std::string(8, '\0')}) {
    EXPECT_EQ(index.Find(name), std::nullopt) << name.c_str();
  }
  // Slot 7, not its former 1, shows that the old entry is gone.
  index.Add("STARTAN3", 7);
  EXPECT_EQ(index.Find("STARTAN3"), 7);
}

}  // namespace
}  // namespace kv
