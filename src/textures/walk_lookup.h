// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTURES_WALK_LOOKUP_H_
#define KVELLAN6_TEXTURES_WALK_LOOKUP_H_

#include <array>
#include <cstdint>

#include "textures/name_hash.h"
#include "wad/sidedef_record.h"

namespace kv {

// What the walk does with a field: whether it writes over it, and the 8
// bytes it writes.
struct FieldSubstitute {
  bool replaced;
  const char* name;
};

// A name's bucket of the walk's lookup: where its first slot has a
// substitute, the name and the substitute; otherwise a word that no field
// that falls into the bucket can hold.
struct WalkBucket {
  std::uint64_t name;
  std::array<char, kTextureNameWidth> substitute;
};

// The walk's lookup of a field in the buckets that a perfect hash of the
// table's names, of type Hash, spreads them over: one bucket, one compare.
// The walk is made for the type, so that it calls the hash's BucketOf
// directly.
template <typename Hash>
class WalkLookup {
 public:
  WalkLookup(const Hash& hash, const WalkBucket* buckets)
      : hash_(hash), buckets_(buckets) {}

  // For the 8 bytes at field: replaced where the first slot whose name they
  // are has a substitute, even one equal to the name, since a drawn name is
  // always written. The walk asks this for every field it looks up.
  // Kept from the original (exact-bytes): the 8 bytes are compared whole, so
  // a name in small letters, or one with other bytes after its NUL, is no
  // name of the table.
  FieldSubstitute FindSubstitute(const std::uint8_t* field) const {
    const std::uint64_t word = NameHash::WordOf(field);
    const WalkBucket& bucket = buckets_[hash_.BucketOf(word)];
    return {bucket.name == word, bucket.substitute.data()};
  }

 private:
  const Hash& hash_;
  const WalkBucket* buckets_;
};

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_WALK_LOOKUP_H_
