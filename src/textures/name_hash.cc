// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/name_hash.h"

#include <algorithm>
#include <bit>
#include <random>
#include <vector>

#include "base/fault.h"

namespace kv {
namespace {

// n names in m buckets share none under about one multiplier in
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
// Any fixed seed will do: the candidates must only be the same every run.
constexpr std::uint64_t kCandidateSeed = 1993;

}  // namespace

NameHash::NameHash(std::span<const std::uint64_t> words) {
  std::optional<NameHash> hash = TryFor(words);
  if (!hash) throw Fault("too many texture names to hash");
  *this = *hash;
}

std::optional<NameHash> NameHash::TryFor(std::span<const std::uint64_t> words) {
  std::vector<std::uint64_t> names(words.begin(), words.end());
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  const std::size_t n = std::max<std::size_t>(names.size(), 1);
  const std::size_t fewestBuckets =
      std::bit_ceil(std::max(kBucketsPerName * n, n * n / (2 * kMostExponent)));
  NameHash hash;
  for (int bits = std::countr_zero(fewestBuckets); bits <= kMostBits; ++bits) {
    hash.shift_ = 64 - bits;
    // The candidate that last took each bucket, counted from 1, so that the
    // buckets need no clearing between candidates.
    std::vector<std::uint32_t> takenBy(hash.bucketCount(), 0);
    std::mt19937_64 candidates(kCandidateSeed);
    for (std::uint32_t candidate = 1; candidate <= kCandidates; ++candidate) {
      hash.multiplier_ = candidates() | 1;
      if (hash.GivesEachItsOwnBucket(names, takenBy, candidate)) return hash;
    }
  }
  return std::nullopt;
}

// The hash's one rule: no two names share a bucket.
bool NameHash::GivesEachItsOwnBucket(std::span<const std::uint64_t> names,
                                     std::span<std::uint32_t> takenBy,
                                     std::uint32_t candidate) const {
  for (const std::uint64_t name : names) {
    std::uint32_t& taken = takenBy[BucketOf(name)];
    if (taken == candidate) return false;
    taken = candidate;
  }
  return true;
}

}  // namespace kv
