// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/displaced_name_hash.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <random>

#include "base/fault.h"

namespace kv {
namespace {

// At half load a group of a few names finds a displacement that places all
// of them within a few tries, and most groups hold one to four names.
constexpr std::size_t kBucketsPerName = 2;
constexpr std::size_t kNamesPerGroup = 4;
// The multipliers tried at each bucket count before it doubles; the first
// nearly always does.
constexpr std::uint32_t kCandidates = 64;
// Far more names than a texture list can hold (32,768).
constexpr int kMostBits = 22;
// Any fixed seed will do: the candidates must only be the same every run.
constexpr std::uint64_t kCandidateSeed = 1993;

}  // namespace

DisplacedNameHash::DisplacedNameHash(std::span<const std::uint64_t> words) {
  std::vector<std::uint64_t> names(words.begin(), words.end());
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  const std::size_t n = std::max<std::size_t>(names.size(), 8);
  const int groupBits = std::countr_zero(std::bit_ceil(n / kNamesPerGroup));
  groupShift_ = 64 - groupBits;
  displacements_.resize(std::size_t{1} << groupBits);
  for (bucketBits_ = std::countr_zero(std::bit_ceil(kBucketsPerName * n));
       bucketBits_ <= kMostBits; ++bucketBits_) {
    bucketShift_ = 64 - bucketBits_;
    // The candidate that last took each bucket, counted from 1, so that the
    // buckets need no clearing between candidates.
    std::vector<std::uint32_t> takenBy(bucketCount(), 0);
    std::mt19937_64 candidates(kCandidateSeed);
    for (std::uint32_t candidate = 1; candidate <= kCandidates; ++candidate) {
      groupMultiplier_ = candidates() | 1;
      multiplier_ = candidates() | 1;
      if (!Displace(names, takenBy, candidate)) continue;
      bucketOfZero_ = BucketOf(0);
      // Half the buckets or more lie elsewhere, so the search ends soon.
      for (wordElsewhere_ = 1; BucketOf(wordElsewhere_) == bucketOfZero_;) {
        ++wordElsewhere_;
      }
      return;
    }
  }
  throw Fault("too many texture names to hash");
}

// Places the groups, the largest first, each where all of its names find
// free buckets; false where one cannot be placed.
bool DisplacedNameHash::Displace(std::span<const std::uint64_t> names,
                                 std::vector<std::uint32_t>& takenBy,
                                 std::uint32_t candidate) {
  std::vector<std::vector<std::size_t>> groups(displacements_.size());
  for (const std::uint64_t name : names) {
    const auto group =
        static_cast<std::size_t>((name * groupMultiplier_) >> groupShift_);
    groups[group].push_back(
        static_cast<std::size_t>((name * multiplier_) >> bucketShift_));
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
    std::size_t displacement = 0;
    const auto fits = [&](std::size_t d) {
      return std::all_of(buckets.begin(), buckets.end(), [&](std::size_t b) {
        return takenBy[b ^ d] != candidate;
      });
    };
    while (displacement < bucketCount() && !fits(displacement)) ++displacement;
    if (displacement == bucketCount()) return false;
    for (const std::size_t b : buckets) takenBy[b ^ displacement] = candidate;
    displacements_[g] = static_cast<std::uint32_t>(displacement);
  }
  return true;
}

}  // namespace kv
