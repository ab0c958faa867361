#ifndef KVELLAN6_TEXTURES_FIRST_SLOT_INDEX_H_
#define KVELLAN6_TEXTURES_FIRST_SLOT_INDEX_H_

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv {

// The first slot that holds each texture name, found by the name's exact
// bytes. The walk looks up every texture field it reads, tens of thousands a
// run, all of them 8 bytes: such a name is found as one 64-bit word in a
// small open-addressed table, with no string hashed or compared. Names of
// other lengths, which the table holds only before it fills its names to 8,
// are found by a scan.
class FirstSlotIndex {
 public:
  // Holds at most this many 8-byte names.
  static constexpr std::size_t kCapacity = 256;

  void Clear();
  // A name already held keeps its slot, so a repeated name stays at its
  // first. slot must be 0 or more.
  void Add(std::string_view name, int slot);

  std::optional<int> Find(std::string_view name) const {
    if (name.size() != kWordLength) return FindByScan(name);
    const int slot = FindWord(WordOf(name));
    if (slot == kEmpty) return std::nullopt;
    return slot;
  }

  // The slot of the 8-byte name stored as word, or -1: the walk's lookup,
  // with no optional to test.
  int FindWord(std::uint64_t word) const {
    for (std::size_t i = BucketOf(word);; i = (i + 1) % kBuckets) {
      if (buckets_[i].word == word || buckets_[i].slot == kEmpty) {
        return buckets_[i].slot;
      }
    }
  }

 private:
  static constexpr std::size_t kWordLength = 8;
  // Four times the capacity, so that most lookups end at the first bucket
  // they probe.
  static constexpr std::size_t kBuckets = 4 * kCapacity;
  static_assert(std::has_single_bit(kBuckets));

  static constexpr int kEmpty = -1;
  struct Bucket {
    std::uint64_t word = 0;
    int slot = kEmpty;
  };

  static std::uint64_t WordOf(std::string_view name) {
    std::uint64_t word;
    std::memcpy(&word, name.data(), kWordLength);
    return word;
  }

  // Fibonacci hashing: the multiplication mixes every byte of the name into
  // the top bits, which pick the bucket.
  static std::size_t BucketOf(std::uint64_t word) {
    constexpr int kBucketBits = std::countr_zero(kBuckets);
    return static_cast<std::size_t>((word * 0x9E3779B97F4A7C15u) >>
                                    (64 - kBucketBits));
  }

  std::optional<int> FindByScan(std::string_view name) const;

  std::array<Bucket, kBuckets> buckets_{};
  std::size_t words_ = 0;
  std::vector<std::pair<std::string, int>> others_;
};

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_FIRST_SLOT_INDEX_H_
