// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/map_names.h"

#include <array>
#include <cstddef>

#include "wad/lump_name.h"

namespace kv {
namespace {

constexpr std::array<std::string_view, 17> kMapLumpNames = {
    "THINGS",  "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",     "SSECTORS",
    "NODES",   "SECTORS",  "REJECT",   "BLOCKMAP", "BEHAVIOR", "SCRIPTS",
    "GL_VERT", "GL_SEGS",  "GL_SSECT", "GL_NODES", "GL_PVS"};

// The map lumps' names as words, each in a bucket of its own under one
// multiply-shift, found when the program is compiled: a directory's entry
// is known for one of them, or for none, by one multiply and one compare.
class MapLumpWords {
 public:
  consteval MapLumpWords() {
    for (multiplier_ = 0x9E3779B97F4A7C15u;; multiplier_ += 2) {
      buckets_.fill(0);
      bool apart = true;
      for (const std::string_view name : kMapLumpNames) {
        std::uint64_t& bucket = buckets_[BucketOf(NameWord(name))];
        apart = apart && bucket == 0;
        bucket = NameWord(name);
      }
      if (apart) return;
    }
  }

  constexpr bool Holds(std::uint64_t word) const {
    return word != 0 && buckets_[BucketOf(word)] == word;
  }

 private:
  static constexpr int kBits = 6;
  constexpr std::size_t BucketOf(std::uint64_t word) const {
    return static_cast<std::size_t>((word * multiplier_) >> (64 - kBits));
  }

  std::uint64_t multiplier_ = 0;
  std::array<std::uint64_t, std::size_t{1} << kBits> buckets_{};
};

constexpr MapLumpWords kMapLumpWords;

// Byte place of the word, from its first.
constexpr unsigned char ByteAt(std::uint64_t word, int place) {
  return static_cast<unsigned char>(word >> (8 * place));
}

constexpr bool IsDigit(unsigned char c, char lowest) {
  return c >= lowest && c <= '9';
}

// A name of exactly these few characters, as a word: nothing after them.
constexpr bool HasLength(std::uint64_t word, int length) {
  return (word >> (8 * length)) == 0;
}

// A name of up to 8 bytes and no NUL, which a word holds whole.
bool FitsAWord(std::string_view name) {
  return name.size() <= 8 && name.find('\0') == std::string_view::npos;
}

}  // namespace

bool IsEpisodeMarkerWord(std::uint64_t word) {
  return HasLength(word, 4) && ByteAt(word, 0) == 'E' &&
         IsDigit(ByteAt(word, 1), '1') && ByteAt(word, 2) == 'M' &&
         IsDigit(ByteAt(word, 3), '1');
}

bool IsMapMarkerWord(std::uint64_t word) {
  constexpr std::uint64_t kMap = NameWord("MAP");
  return HasLength(word, 5) && (word & 0xFFFFFF) == kMap &&
         IsDigit(ByteAt(word, 3), '0') && IsDigit(ByteAt(word, 4), '0');
}

bool IsMapLumpWord(std::uint64_t word) { return kMapLumpWords.Holds(word); }

bool IsEpisodeMarker(std::string_view name) {
  return name.size() == 4 && IsEpisodeMarkerWord(NameWord(name));
}

bool IsMapMarker(std::string_view name) {
  return name.size() == 5 && IsMapMarkerWord(NameWord(name));
}

bool IsMapLumpName(std::string_view name) {
  return FitsAWord(name) && IsMapLumpWord(NameWord(name));
}

}  // namespace kv
