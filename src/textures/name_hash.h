// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTURES_NAME_HASH_H_
#define KVELLAN6_TEXTURES_NAME_HASH_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "wad/sidedef_record.h"

namespace kv {

// A perfect hash of a set of texture names, each as the WAD stores it: 8
// bytes, read as one 64-bit word. The top bits of the word times a
// multiplier pick its bucket (multiply-shift hashing), and the multiplier is
// one under which every name has a bucket of its own, so that a field is
// found, or known to be no name, by one multiply, one shift, one load and one
// compare, and no probe of a second bucket. The buckets grow with the
// square of the names, so it takes no more than 65,536 of them (1 MiB of
// the walk's): the table's 208 names take 4,096, the 800 or so of
// Freedoom's textures that a run may draw 65,536; DisplacedNameHash takes
// more.
class NameHash {
 public:
  // Searches once for such a multiplier; a word may repeat. The same words,
  // in any order, always give the same multiplier, so that runs stay
  // repeatable. Throws Fault where the words would take too many buckets.
  explicit NameHash(std::span<const std::uint64_t> words);

  // The same, or nothing where the words would take too many buckets.
  static std::optional<NameHash> TryFor(std::span<const std::uint64_t> words);

  static std::uint64_t WordOf(const void* name) {
    std::uint64_t word;
    std::memcpy(&word, name, kTextureNameWidth);
    return word;
  }

  std::size_t bucketCount() const { return std::size_t{1} << (64 - shift_); }

  std::size_t BucketOf(std::uint64_t word) const {
    return static_cast<std::size_t>((word * multiplier_) >> shift_);
  }

  // A word that falls into another bucket than bucket, so that no word that
  // falls into bucket equals it: what a bucket holds that no field may match.
  // Word 0 falls into bucket 0 and 1 << 63 into the middle bucket under
  // every odd multiplier, so each stands in for the other's bucket.
  static std::uint64_t WordOutside(std::size_t bucket) {
    return bucket == 0 ? std::uint64_t{1} << 63 : 0;
  }

 private:
  NameHash() = default;
  bool GivesEachItsOwnBucket(std::span<const std::uint64_t> names,
                             std::span<std::uint32_t> takenBy,
                             std::uint32_t candidate) const;

  std::uint64_t multiplier_ = 1;
  // 64 less the bits of a bucket's number.
  int shift_ = 63;
};

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_NAME_HASH_H_
