// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/texture_layouts.h"

#include "base/fault.h"
#include "wad/little_endian.h"
#include "wad/lump_name.h"
#include "wad/lump_window.h"

namespace kv {
namespace {

// A texture's definition: its name (bytes 0 to 7), flags (8 to 11), width
// (12, 13), height (14, 15), an unused column directory (16 to 19) and its
// patch count (20, 21); then per patch its origin x and y, its number and
// two unused fields, 10 bytes.
constexpr std::uint64_t kHeadSize = 22;
constexpr std::uint64_t kPlacementSize = 10;

class TextureLumpReader {
 public:
  TextureLumpReader(const GameLump& lump, std::vector<TextureLayout>& list,
                    std::size_t& placements)
      : lump_(lump),
        size_(static_cast<std::uint64_t>(lump.size)),
        list_(list),
        placements_(placements),
        offsets_(*lump.file, lump.filepos, lump.size),
        definitions_(*lump.file, lump.filepos, lump.size) {}

  // A count, an offset per texture from the lump's start, and at each
  // offset a texture's definition.
  void AddAll() {
    if (!lump_.LiesInsideItsFile() || size_ < 4) Damaged();
    const std::uint64_t count = DecodeLittleEndian32(offsets_.At(0, 4));
    if (count > (size_ - 4) / 4 || count > kMaxTextures - list_.size()) {
      Damaged();
    }
    list_.reserve(list_.size() + static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
      Add(DecodeLittleEndian32(offsets_.At(4 + 4 * i, 4)));
    }
  }

 private:
  [[noreturn]] void Damaged() const {
    throw UserFault(std::string(lump_.file->faultTexts().damaged));
  }

  void Add(std::uint64_t offset) {
    if (offset > size_ || size_ - offset < kHeadSize) Damaged();
    const std::string_view head = definitions_.At(offset, kHeadSize);
    TextureLayout texture{TextureNameOf(head.substr(0, 8)),
                          DecodeLittleEndian16(head.substr(12, 2)),
                          DecodeLittleEndian16(head.substr(14, 2)),
                          {}};
    const std::int16_t count = DecodeLittleEndian16(head.substr(20, 2));
    if (count < 0 ||
        static_cast<std::uint64_t>(count) >
            (size_ - offset - kHeadSize) / kPlacementSize ||
        static_cast<std::size_t>(count) > kMaxPatchPlacements - placements_) {
      Damaged();
    }
    placements_ += static_cast<std::size_t>(count);
    const std::string_view patches = definitions_.At(
        offset + kHeadSize, static_cast<std::size_t>(count) * kPlacementSize);
    texture.patches.reserve(static_cast<std::size_t>(count));
    for (std::size_t p = 0; p < static_cast<std::size_t>(count); ++p) {
      const std::string_view placement =
          patches.substr(p * kPlacementSize, kPlacementSize);
      texture.patches.push_back({DecodeLittleEndian16(placement.substr(0, 2)),
                                 DecodeLittleEndian16(placement.substr(2, 2)),
                                 DecodeLittleEndian16(placement.substr(4, 2))});
    }
    list_.push_back(std::move(texture));
  }

  const GameLump& lump_;
  const std::uint64_t size_;
  std::vector<TextureLayout>& list_;
  std::size_t& placements_;
  // Offsets are read in order from the front, definitions mostly one after
  // another: a window each.
  LumpWindow offsets_;
  LumpWindow definitions_;
};

}  // namespace

std::optional<std::vector<TextureLayout>> ReadTextureLayouts(
    const GameLumps& lumps) {
  const std::string names[] = {"TEXTURE1", "TEXTURE2"};
  const std::vector<std::optional<GameLump>> found = lumps.FindEach(names);
  if (!found[0]) return std::nullopt;
  std::vector<TextureLayout> list;
  std::size_t placements = 0;
  for (const std::optional<GameLump>& lump : found) {
    if (lump) TextureLumpReader(*lump, list, placements).AddAll();
  }
  return list;
}

}  // namespace kv
