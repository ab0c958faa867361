// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/name_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/fault.h"
#include "textures/displaced_name_hash.h"
#include "textures/texture_list.h"

namespace kv {
namespace {

std::uint64_t WordOf(const std::string& name) {
  std::string filled = name;
  filled.resize(kTextureNameWidth, '\0');
  return NameHash::WordOf(filled.data());
}

std::vector<std::uint64_t> TableWords() {
  std::vector<std::uint64_t> words;
  for (const std::string& name : LoadTextureNames()) {
    words.push_back(WordOf(name));
  }
  return words;
}

// Names as a game's texture list holds them, numbered runs of a few stems,
// which differ in one or two characters.
std::vector<std::uint64_t> NumberedWords(int count) {
  const std::vector<std::string> stems = {"TEX", "SW1", "BRICK", "W", "Z_"};
  std::vector<std::uint64_t> words;
  for (int i = 0; words.size() < static_cast<std::size_t>(count); ++i) {
    words.push_back(WordOf(stems[i % stems.size()] + std::to_string(i)));
  }
  return words;
}

// Words of eight random bytes: names no game would use, but the hash must
// not depend on the bytes being letters.
std::vector<std::uint64_t> RandomWords(int count) {
  std::mt19937_64 generator(5);
  std::vector<std::uint64_t> words;
  for (int i = 0; i < count; ++i) words.push_back(generator());
  return words;
}

// Each hash, with the most names it is made for: NameHash for the table
// and a run's draw among Freedoom's 800 or so textures, DisplacedNameHash
// for a megawad's thousands, up to the 32,768 a list may hold.
template <typename Hash>
struct Sizes;
template <>
struct Sizes<NameHash> {
  static constexpr int kMostNames = 800;
};
template <>
struct Sizes<DisplacedNameHash> {
  static constexpr int kMostNames = 32768;
};

template <typename Hash>
class PerfectHashTest : public ::testing::Test {};
using Hashes = ::testing::Types<NameHash, DisplacedNameHash>;
TYPED_TEST_SUITE(PerfectHashTest, Hashes);

TYPED_TEST(PerfectHashTest, GivesEachNameABucketOfItsOwn) {
  const int most = Sizes<TypeParam>::kMostNames;
  const std::vector<std::vector<std::uint64_t>> cases = {
      TableWords(),
      NumberedWords(most),
      RandomWords(most),
      {},
      {0},
      {0, std::uint64_t{1} << 63, 1, ~std::uint64_t{0}},
  };
  for (const std::vector<std::uint64_t>& words : cases) {
    const TypeParam hash(words);
    const std::set<std::uint64_t> names(words.begin(), words.end());
    std::set<std::size_t> buckets;
    for (const std::uint64_t name : names) {
      const std::size_t bucket = hash.BucketOf(name);
      ASSERT_LT(bucket, hash.bucketCount());
      ASSERT_TRUE(buckets.insert(bucket).second)
          << "word " << name << " of " << words.size() << " shares bucket "
          << bucket;
    }
  }
}

TYPED_TEST(PerfectHashTest, IsTheSameForTheSameNamesInAnyOrder) {
  std::vector<std::uint64_t> words = NumberedWords(500);
  // The table repeats three names; a repeat is no second name to place.
  std::vector<std::uint64_t> repeated = words;
  repeated.insert(repeated.end(), words.begin(), words.begin() + 20);
  const TypeParam first(repeated);
  std::mt19937 generator(3);
  std::shuffle(words.begin(), words.end(), generator);
  const TypeParam second(words);
  EXPECT_EQ(second.bucketCount(), first.bucketCount());
  // Words that are not names too: the multipliers themselves are the same.
  for (const std::uint64_t word : RandomWords(1000)) {
    EXPECT_EQ(second.BucketOf(word), first.BucketOf(word));
  }
}

TYPED_TEST(PerfectHashTest, WordOutsideABucketFallsIntoAnother) {
  for (const std::vector<std::uint64_t>& words :
       {TableWords(), NumberedWords(2), RandomWords(700)}) {
    const TypeParam hash(words);
    for (std::size_t bucket = 0; bucket < hash.bucketCount(); ++bucket) {
      ASSERT_NE(hash.BucketOf(hash.WordOutside(bucket)), bucket)
          << "bucket " << bucket;
    }
  }
}

// Its buckets grow with the square of the names: it refuses where they
// would pass 1 MiB of the walk's memory, and TryFor says so without a
// fault.
TEST(NameHash, RefusesMoreNamesThanItsBucketsCanPlace) {
  EXPECT_THROW(NameHash(RandomWords(3000)), Fault);
  EXPECT_FALSE(NameHash::TryFor(RandomWords(3000)));
  EXPECT_LE(NameHash(NumberedWords(800)).bucketCount(), std::size_t{1} << 16);
}

// Memory in step with the names: four buckets a name at most.
TEST(DisplacedNameHash, TakesBucketsInStepWithTheNames) {
  for (const int count : {1, 100, 3000, 32768}) {
    const DisplacedNameHash hash(RandomWords(count));
    EXPECT_LE(hash.bucketCount(), 4u * std::max(count, 8)) << count;
  }
}

}  // namespace
}  // namespace kv
