// SPDX-License-Identifier: GPL-2.0-or-later
#include "lookup/name_lookup.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <random>

#include "base/fault.h"

namespace kv {
namespace {

// One level. n names in m buckets share none under about one multiplier in
// e^(n^2 / 2m). The search begins with 16 buckets a name or more, one in
// e^(n / 32) or better: for the 208 names of the built-in table, in 4,096
// buckets, about one in 200. Each doubling of the buckets halves the
// exponent. For more names it begins where the exponent is 8 or less, one
// in 3,000, since fewer buckets would rarely do within the candidates.
constexpr std::size_t kBucketsPerName = 16;
constexpr std::size_t kMostExponent = 8;
// The multipliers tried at each bucket count before it doubles.
constexpr std::uint32_t kCandidates = 4096;
// 1 MiB of the walk's buckets: room for 900 names of random bytes, and for
// more of the names games use, which fall apart more evenly.
constexpr int kMostBits = 16;

// Displaced, past that. A first multiply-shift puts each name in a small
// group, and every group has a displacement, chosen so that the second
// multiply-shift of each name, taken exclusive-or with its group's
// displacement, gives every name a bucket of its own. At half load a group
// of a few names finds a displacement that places all of them within a few
// tries, and most groups hold one to four names.
constexpr std::size_t kDisplacedBucketsPerName = 2;
constexpr std::size_t kNamesPerGroup = 4;
// The multipliers tried at each bucket count before it doubles; the first
// nearly always does.
constexpr std::uint32_t kDisplacedCandidates = 64;
// Far more names than a texture list can hold (32,768).
constexpr int kMostDisplacedBits = 22;

// Any fixed seed will do: the candidates must only be the same every run,
// so that the same names, in any order, give the same hash.
constexpr std::uint64_t kCandidateSeed = 1993;

std::uint64_t WordOf(std::string_view name) {
  if (name.size() != kTextureNameWidth) {
    throw Fault("a texture name of the table is not 8 bytes long");
  }
  std::uint64_t word;
  std::memcpy(&word, name.data(), kTextureNameWidth);
  return word;
}

}  // namespace

NameLookup::NameLookup(std::span<const std::string> names) {
  std::vector<std::uint64_t> words;
  words.reserve(names.size());
  for (const std::string& name : names) words.push_back(WordOf(name));
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());
  if (!TryOneLevel(words) && !TryDisplaced(words)) {
    throw Fault("too many texture names to hash");
  }
  const std::size_t count = std::size_t{1} << (64 - bucketShift_);
  buckets_.resize(count);
  for (std::size_t bucket = 0; bucket < count; ++bucket) {
    buckets_[bucket] = {WordOutside(bucket), {}};
  }
}

// Where its buckets stay few: one multiply and one load.
bool NameLookup::TryOneLevel(std::span<const std::uint64_t> words) {
  const std::size_t n = std::max<std::size_t>(words.size(), 1);
  const std::size_t fewestBuckets =
      std::bit_ceil(std::max(kBucketsPerName * n, n * n / (2 * kMostExponent)));
  for (int bits = std::countr_zero(fewestBuckets); bits <= kMostBits; ++bits) {
    bucketShift_ = 64 - bits;
    // The candidate that last took each bucket, counted from 1, so that the
    // buckets need no clearing between candidates.
    std::vector<std::uint32_t> takenBy(std::size_t{1} << bits, 0);
    std::mt19937_64 candidates(kCandidateSeed);
    for (std::uint32_t candidate = 1; candidate <= kCandidates; ++candidate) {
      multiplier_ = candidates() | 1;
      const bool ownBuckets =
          std::all_of(words.begin(), words.end(), [&](std::uint64_t word) {
            std::uint32_t& taken = takenBy[BucketOf(word)];
            if (taken == candidate) return false;
            taken = candidate;
            return true;
          });
      if (ownBuckets) return true;
    }
  }
  return false;
}

bool NameLookup::TryDisplaced(std::span<const std::uint64_t> words) {
  displaced_ = true;
  const std::size_t n = std::max<std::size_t>(words.size(), 8);
  const int groupBits = std::countr_zero(std::bit_ceil(n / kNamesPerGroup));
  groupShift_ = 64 - groupBits;
  displacements_.resize(std::size_t{1} << groupBits);
  for (int bits = std::countr_zero(std::bit_ceil(kDisplacedBucketsPerName * n));
       bits <= kMostDisplacedBits; ++bits) {
    bucketShift_ = 64 - bits;
    std::vector<std::uint32_t> takenBy(std::size_t{1} << bits, 0);
    std::mt19937_64 candidates(kCandidateSeed);
    for (std::uint32_t candidate = 1; candidate <= kDisplacedCandidates;
         ++candidate) {
      groupMultiplier_ = candidates() | 1;
      multiplier_ = candidates() | 1;
      if (!Displace(words, takenBy, candidate)) continue;
      bucketOfZero_ = BucketOf(0);
      // Half the buckets or more lie elsewhere, so the search ends soon.
      for (wordElsewhere_ = 1; BucketOf(wordElsewhere_) == bucketOfZero_;) {
        ++wordElsewhere_;
      }
      return true;
    }
  }
  return false;
}

// Places the groups, the largest first, each where all of its names find
// free buckets; false where one cannot be placed.
bool NameLookup::Displace(std::span<const std::uint64_t> words,
                          std::vector<std::uint32_t>& takenBy,
                          std::uint32_t candidate) {
  const std::size_t bucketCount = takenBy.size();
  std::vector<std::vector<std::size_t>> groups(displacements_.size());
  for (const std::uint64_t word : words) {
    groups[static_cast<std::size_t>((word * groupMultiplier_) >> groupShift_)]
        .push_back(
            static_cast<std::size_t>((word * multiplier_) >> bucketShift_));
  }
  std::vector<std::size_t> order(groups.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) {
                     return groups[a].size() > groups[b].size();
                   });
  std::fill(displacements_.begin(), displacements_.end(), 0);
  for (const std::size_t g : order) {
    std::vector<std::size_t>& buckets = groups[g];
    if (buckets.empty()) break;
    // Two names of a group that share a bucket share it under every
    // displacement.
    std::sort(buckets.begin(), buckets.end());
    if (std::adjacent_find(buckets.begin(), buckets.end()) != buckets.end()) {
      return false;
    }
    const auto fits = [&](std::size_t d) {
      return std::all_of(buckets.begin(), buckets.end(), [&](std::size_t b) {
        return takenBy[b ^ d] != candidate;
      });
    };
    std::size_t displacement = 0;
    while (displacement < bucketCount && !fits(displacement)) ++displacement;
    if (displacement == bucketCount) return false;
    for (const std::size_t b : buckets) takenBy[b ^ displacement] = candidate;
    displacements_[g] = static_cast<std::uint32_t>(displacement);
  }
  return true;
}

// A word that falls into another bucket than bucket, so that no word that
// falls into bucket equals it. In one level word 0 falls into bucket 0 and
// 1 << 63 into the middle bucket under every odd multiplier, so each stands
// in for the other's bucket.
std::uint64_t NameLookup::WordOutside(std::size_t bucket) const {
  if (!displaced_) return bucket == 0 ? std::uint64_t{1} << 63 : 0;
  return bucket == bucketOfZero_ ? wordElsewhere_ : 0;
}

NameLookup::Bucket& NameLookup::BucketOfName(std::string_view name) {
  return buckets_[BucketOf(WordOf(name))];
}

void NameLookup::Give(std::string_view name, const char* substitute) {
  Bucket& bucket = BucketOfName(name);
  bucket.name = WordOf(name);
  std::memcpy(bucket.substitute.data(), substitute, kTextureNameWidth);
}

void NameLookup::Withhold(std::string_view name) {
  const std::size_t at = BucketOf(WordOf(name));
  buckets_[at].name = WordOutside(at);
}

}  // namespace kv
