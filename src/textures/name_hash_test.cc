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

void ExpectEachNameItsOwnBucket(const std::vector<std::uint64_t>& words) {
  const NameHash hash(words);
  const std::set<std::uint64_t> names(words.begin(), words.end());
  std::set<std::size_t> buckets;
  for (const std::uint64_t name : names) {
    const std::size_t bucket = hash.BucketOf(name);
    ASSERT_LT(bucket, hash.bucketCount());
    EXPECT_TRUE(buckets.insert(bucket).second)
        << "word " << name << " shares bucket " << bucket;
  }
}

TEST(NameHash, GivesEachNameABucketOfItsOwn) {
  ExpectEachNameItsOwnBucket(TableWords());
  ExpectEachNameItsOwnBucket(NumberedWords(3000));
  ExpectEachNameItsOwnBucket(RandomWords(3000));
  ExpectEachNameItsOwnBucket({});
  ExpectEachNameItsOwnBucket({0});
  ExpectEachNameItsOwnBucket({0, std::uint64_t{1} << 63, 1, ~std::uint64_t{0}});
}

TEST(NameHash, TakesARepeatedNameForOne) {
  // The table repeats three names; a repeat is no second name to place.
  const std::vector<std::uint64_t> table = TableWords();
  std::vector<std::uint64_t> twice = table;
  twice.insert(twice.end(), table.begin(), table.end());
  const NameHash once(table);
  const NameHash repeated(twice);
  EXPECT_EQ(repeated.bucketCount(), once.bucketCount());
  for (const std::uint64_t name : table) {
    EXPECT_EQ(repeated.BucketOf(name), once.BucketOf(name));
  }
}

TEST(NameHash, IsTheSameForTheSameNamesInAnyOrder) {
  std::vector<std::uint64_t> words = NumberedWords(500);
  const NameHash first(words);
  std::mt19937 generator(3);
  std::shuffle(words.begin(), words.end(), generator);
  const NameHash second(words);
  EXPECT_EQ(second.bucketCount(), first.bucketCount());
  // Words that are not names too: the multiplier itself is the same.
  for (const std::uint64_t word : RandomWords(1000)) {
    EXPECT_EQ(second.BucketOf(word), first.BucketOf(word));
  }
}

TEST(NameHash, WordOutsideABucketFallsIntoAnother) {
  for (const std::vector<std::uint64_t>& words :
       {TableWords(), NumberedWords(2), RandomWords(1000)}) {
    const NameHash hash(words);
    for (std::size_t bucket = 0; bucket < hash.bucketCount(); ++bucket) {
      ASSERT_NE(hash.BucketOf(NameHash::WordOutside(bucket)), bucket)
          << "bucket " << bucket;
    }
  }
}

TEST(NameHash, RefusesMoreNamesThanItsBucketsCanPlace) {
  EXPECT_THROW(NameHash(RandomWords(20000)), Fault);
}

}  // namespace
}  // namespace kv
