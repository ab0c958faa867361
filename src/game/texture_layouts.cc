// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/texture_layouts.h"

#include "base/fault.h"
#include "wad/little_endian.h"
#include "wad/lump_name.h"
#include "wad/lump_window.h"

namespace kv {
namespace {

// A texture's definition: its name (bytes 0 to 7), flags (8 to 11), width
// (12, 13), height (14, 15), an unused column directory (16 to 19) and its
// patch count (20, 21); then per patch its origin x and y, its number and
// two unused fields, 10 bytes. A reading of names and sizes needs the first
// 16 bytes alone.
constexpr std::uint64_t kSizedHeadSize = 16;
constexpr std::uint64_t kWholeHeadSize = 22;
constexpr std::uint64_t kPlacementSize = 10;

class TextureLumpReader {
 public:
  TextureLumpReader(const GameLump& lump, TextureParts parts,
                    std::size_t& textures, std::size_t& placements)
      : lump_(lump),
        size_(static_cast<std::uint64_t>(lump.size)),
        whole_(parts == TextureParts::kWhole),
        headSize_(whole_ ? kWholeHeadSize : kSizedHeadSize),
        textures_(textures),
        placements_(placements),
        offsets_(*lump.file, lump.filepos, lump.size),
        definitions_(*lump.file, lump.filepos, lump.size) {}

  // A count, an offset per texture from the lump's start, and at each
  // offset a texture's definition.
  void ReadAll(const std::function<void(TextureLayout&&)>& take) {
    if (!lump_.LiesInsideItsFile() || size_ < 4) Damaged();
    const std::uint64_t count = DecodeLittleEndian32(offsets_.At(0, 4));
    if (count > (size_ - 4) / 4 ||
        (whole_ && count > kMaxTextures - textures_)) {
      Damaged();
    }
    textures_ += static_cast<std::size_t>(count);
    for (std::uint64_t i = 0; i < count; ++i) {
      take(Read(DecodeLittleEndian32(offsets_.At(4 + 4 * i, 4))));
    }
  }

 private:
  [[noreturn]] void Damaged() const {
    throw UserFault(std::string(lump_.file->faultTexts().damaged));
  }

  // A definition's bytes, from the offsets' window where it holds them
  // already, as it holds the whole of a list of up to a few hundred
  // textures: so each byte of the lump is read once.
  std::string_view DefinitionAt(std::uint64_t offset, std::size_t n) {
    if (offsets_.Holds(offset, n)) return offsets_.At(offset, n);
    return definitions_.At(offset, n);
  }

  TextureLayout Read(std::uint64_t offset) {
    if (offset > size_ || size_ - offset < headSize_) Damaged();
    const std::string_view head = DefinitionAt(offset, headSize_);
    TextureLayout texture{TextureNameOf(head.substr(0, 8)),
                          DecodeLittleEndian16(head.substr(12, 2)),
                          DecodeLittleEndian16(head.substr(14, 2)),
                          {}};
    if (whole_)
      ReadPatches(offset, DecodeLittleEndian16(head.substr(20, 2)),
                  texture.patches);
    return texture;
  }

  void ReadPatches(std::uint64_t offset, std::int16_t count,
                   std::vector<PatchPlacement>& patches) {
    if (count < 0 ||
        static_cast<std::uint64_t>(count) >
            (size_ - offset - kWholeHeadSize) / kPlacementSize ||
        static_cast<std::size_t>(count) > kMaxPatchPlacements - placements_) {
      Damaged();
    }
    placements_ += static_cast<std::size_t>(count);
    const std::string_view bytes =
        DefinitionAt(offset + kWholeHeadSize,
                     static_cast<std::size_t>(count) * kPlacementSize);
    patches.reserve(static_cast<std::size_t>(count));
    for (std::size_t p = 0; p < static_cast<std::size_t>(count); ++p) {
      const std::string_view placement =
          bytes.substr(p * kPlacementSize, kPlacementSize);
      patches.push_back({DecodeLittleEndian16(placement.substr(0, 2)),
                         DecodeLittleEndian16(placement.substr(2, 2)),
                         DecodeLittleEndian16(placement.substr(4, 2))});
    }
  }

  const GameLump& lump_;
  const std::uint64_t size_;
  const bool whole_;
  const std::uint64_t headSize_;
  // What the list has counted so far, for the bounds of a whole reading.
  std::size_t& textures_;
  std::size_t& placements_;
  // Offsets are read in order from the front, definitions mostly one after
  // another: a window each.
  LumpWindow offsets_;
  LumpWindow definitions_;
};

}  // namespace

bool ForEachTexture(const GameLumps& lumps, TextureParts parts,
                    const std::function<void(TextureLayout&&)>& take) {
  const std::string names[] = {"TEXTURE1", "TEXTURE2"};
  const std::vector<std::optional<GameLump>> found = lumps.FindEach(names);
  if (!found[0]) return false;
  std::size_t textures = 0;
  std::size_t placements = 0;
  for (const std::optional<GameLump>& lump : found) {
    if (lump) {
      TextureLumpReader(*lump, parts, textures, placements).ReadAll(take);
    }
  }
  return true;
}

std::optional<std::vector<TextureLayout>> ReadTextureLayouts(
    const GameLumps& lumps) {
  std::vector<TextureLayout> list;
  if (!ForEachTexture(lumps, TextureParts::kWhole,
                      [&list](TextureLayout&& texture) {
                        list.push_back(std::move(texture));
                      })) {
    return std::nullopt;
  }
  return list;
}

}  // namespace kv
