// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/map_names.h"

#include <algorithm>
#include <array>

#include "wad/lump_name.h"

namespace kv {
namespace {

constexpr std::array<std::string_view, 17> kMapLumpNames = {
    "THINGS",  "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",     "SSECTORS",
    "NODES",   "SECTORS",  "REJECT",   "BLOCKMAP", "BEHAVIOR", "SCRIPTS",
    "GL_VERT", "GL_SEGS",  "GL_SSECT", "GL_NODES", "GL_PVS"};

constexpr std::array<std::uint64_t, kMapLumpNames.size()> kMapLumpWords = [] {
  std::array<std::uint64_t, kMapLumpNames.size()> words{};
  for (std::size_t i = 0; i < words.size(); ++i) {
    words[i] = NameWord(kMapLumpNames[i]);
  }
  return words;
}();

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

bool IsMapLumpWord(std::uint64_t word) {
  return std::find(kMapLumpWords.begin(), kMapLumpWords.end(), word) !=
         kMapLumpWords.end();
}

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
