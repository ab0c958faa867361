// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_LOOKUP_NAME_LOOKUP_H_
#define KVELLAN6_LOOKUP_NAME_LOOKUP_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wad/sidedef_record.h"

namespace kv {

// What the walk does with a field: whether it writes over it, and the 8
// bytes it writes.
struct FieldSubstitute {
  bool replaced;
  const char* name;
};

// The walk's lookup of a texture field among a set of names, each as the
// WAD stores it (8 bytes, filled with NULs) and read as one 64-bit word:
// for each name, the substitute a field that holds it is given, or none.
// Built once a run, since the names stay; given the substitutes afresh for
// every level. A perfect hash gives every name a bucket of its own, so that
// a field is found, or known to be no name, in one bucket: for the table's
// names and the few hundred of a Freedoom list by one multiply, one shift,
// one load and one compare; for the thousands of a megawad's list, whose
// buckets would grow with the square of the names, by a second multiply and
// load, in memory that grows with the names alone.
class NameLookup {
 public:
  // Spreads names, which may repeat, once; until Give, no field is given a
  // substitute. Throws Fault where a name is not 8 bytes long, or where no
  // hash places them (more names than a texture list can hold).
  explicit NameLookup(std::span<const std::string> names);

  // From now on a field that holds name, one of those spread, is given
  // substitute, 8 bytes, even one equal to the name, since a drawn name is
  // always written; or, after Withhold, is left as it is.
  void Give(std::string_view name, const char* substitute);
  void Withhold(std::string_view name);

  // For the 8 bytes at field. The walk asks this for every field it looks
  // up.
  // Kept from the original (exact-bytes): the 8 bytes are compared whole, so
  // a name in small letters, or one with other bytes after its NUL, is no
  // name of the table.
  FieldSubstitute Find(const std::uint8_t* field) const {
    std::uint64_t word;
    std::memcpy(&word, field, kTextureNameWidth);
    const Bucket& bucket = buckets_[BucketOf(word)];
    return {bucket.name == word, bucket.substitute.data()};
  }

  // The lookup's hash and buckets held as values, for a walk that keeps
  // them in registers while it writes into its window: a compiler must
  // take any write into a window's bytes to change the lookup's members,
  // and would load them again for every field. Calls walk with the probe
  // of the lookup's form, one level or displaced, chosen once for all the
  // fields walk finds.
  template <typename Walk>
  decltype(auto) WithProbe(Walk&& walk) const;

  // What its buckets take in memory.
  std::size_t byteCount() const {
    return buckets_.size() * sizeof(Bucket) +
           displacements_.size() * sizeof(std::uint32_t);
  }

 private:
  // Where a name's substitute lies; otherwise a word that no field that
  // falls into the bucket can hold.
  struct Bucket {
    std::uint64_t name;
    std::array<char, kTextureNameWidth> substitute;
  };

  // A probe of the lookup's buckets, as Find looks a field up: found tells
  // whether word is a name, and substitute holds what it is given, as a
  // word.
  struct WordSubstitute {
    bool found;
    std::uint64_t substitute;
  };
  static WordSubstitute SubstituteIn(const Bucket& bucket, std::uint64_t word) {
    std::uint64_t substitute;
    std::memcpy(&substitute, bucket.substitute.data(), kTextureNameWidth);
    return {bucket.name == word, substitute};
  }
  class OneLevelProbe {
   public:
    explicit OneLevelProbe(const NameLookup& lookup)
        : buckets_(lookup.buckets_.data()),
          multiplier_(lookup.multiplier_),
          bucketShift_(lookup.bucketShift_) {}
    std::size_t BucketOf(std::uint64_t word) const {
      return static_cast<std::size_t>((word * multiplier_) >> bucketShift_);
    }
    WordSubstitute Find(std::uint64_t word) const {
      return SubstituteIn(buckets_[BucketOf(word)], word);
    }

   private:
    const Bucket* buckets_;
    std::uint64_t multiplier_;
    int bucketShift_;
  };
  class DisplacedProbe {
   public:
    explicit DisplacedProbe(const NameLookup& lookup)
        : buckets_(lookup.buckets_.data()),
          displacements_(lookup.displacements_.data()),
          multiplier_(lookup.multiplier_),
          groupMultiplier_(lookup.groupMultiplier_),
          bucketShift_(lookup.bucketShift_),
          groupShift_(lookup.groupShift_) {}
    std::size_t BucketOf(std::uint64_t word) const {
      return static_cast<std::size_t>((word * multiplier_) >> bucketShift_) ^
             displacements_[static_cast<std::size_t>(
                 (word * groupMultiplier_) >> groupShift_)];
    }
    WordSubstitute Find(std::uint64_t word) const {
      return SubstituteIn(buckets_[BucketOf(word)], word);
    }

   private:
    const Bucket* buckets_;
    const std::uint32_t* displacements_;
    std::uint64_t multiplier_;
    std::uint64_t groupMultiplier_;
    int bucketShift_;
    int groupShift_;
  };

  // One multiply-shift; a set of names too large for one level takes the
  // displacement of its word's group, by a second: the probes' own, so that
  // the hash is written once.
  std::size_t BucketOf(std::uint64_t word) const {
    if (!displaced_) return OneLevelProbe(*this).BucketOf(word);
    return DisplacedProbe(*this).BucketOf(word);
  }

  bool TryOneLevel(std::span<const std::uint64_t> words);
  bool TryDisplaced(std::span<const std::uint64_t> words);
  bool Displace(std::span<const std::uint64_t> words,
                std::vector<std::uint32_t>& takenBy, std::uint32_t candidate);
  std::uint64_t WordOutside(std::size_t bucket) const;
  Bucket& BucketOfName(std::string_view name);

  std::uint64_t multiplier_ = 1;
  int bucketShift_ = 63;
  bool displaced_ = false;
  std::uint64_t groupMultiplier_ = 1;
  int groupShift_ = 63;
  std::vector<std::uint32_t> displacements_;
  std::vector<Bucket> buckets_;
  // For a displaced hash: word 0's bucket, and a word that falls elsewhere.
  std::size_t bucketOfZero_ = 0;
  std::uint64_t wordElsewhere_ = 0;
};

template <typename Walk>
decltype(auto) NameLookup::WithProbe(Walk&& walk) const {
  if (displaced_) return walk(DisplacedProbe(*this));
  return walk(OneLevelProbe(*this));
}

}  // namespace kv

#endif  // KVELLAN6_LOOKUP_NAME_LOOKUP_H_
