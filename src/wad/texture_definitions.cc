// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/texture_definitions.h"

#include <cstdint>
#include <string_view>

#include "base/fault.h"
#include "wad/little_endian.h"
#include "wad/lump_name.h"
#include "wad/lump_window.h"

namespace kv {
namespace {

// Gathers the sizes of the wanted textures and the name of the first one from a WAD's texture
// lists. ReadDefinedTextures passes one list through AddTextureLump for TEXTURE1, then for
// TEXTURE2, and that order decides which texture is first and which definition of a repeated name
// is kept. Counts and offsets are checked against the lump's size before they are followed.
constexpr std::size_t kNameWidth = 8;

[[noreturn]] void Damaged(const WadFile& wad) {
  throw UserFault(std::string(wad.faultTexts().damaged));
}

// A texture's definition begins with its name (bytes 0 to 7), a flag
// (8 to 11), its width (12 and 13) and its height (14 and 15).
constexpr std::size_t kDefinitionHead = 16;
constexpr std::size_t kWidthAt = 12;
constexpr std::size_t kHeightAt = 14;

}  // namespace

// A texture lump: a count, an offset per texture from the lump's start, and
// at each offset a texture's definition.
void AddTextureLump(WadFile& wad, const DirectoryEntry& lump,
                    std::int64_t wadLength, const std::set<std::string>& wanted,
                    TextureDefinitions& list) {
  if (!lump.LiesInside(wadLength)) Damaged(wad);
  const auto size = static_cast<std::uint64_t>(lump.size);
  if (size < 4) Damaged(wad);
  LumpWindow offsets(wad, lump);
  LumpWindow textures(wad, lump);
  const std::uint64_t count = DecodeLittleEndian32(offsets.At(0, 4));
  // The size check above keeps size - 4 from wrapping. A lump of 30 bytes has room for (30 - 4) /
  // 4 = 6 offsets, so a count of 9 is damage.
  if (count > (size - 4) / 4) Damaged(wad);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t offset = DecodeLittleEndian32(offsets.At(4 + 4 * i, 4));
    // The first test keeps the subtraction from wrapping below zero.
    if (offset > size || size - offset < kDefinitionHead) Damaged(wad);
    const std::string_view head = textures.At(offset, kDefinitionHead);
    std::string name = TextureNameOf(head.substr(0, kNameWidth));
    // Taken before the wanted filter, as texture number 0 counts whatever its name.
    if (list.firstName.empty()) list.firstName = name;
    if (!wanted.contains(name)) continue;
    // try_emplace leaves an existing entry alone, so a later duplicate cannot change the size.
    list.sizes.try_emplace(
        std::move(name),
        TextureSize{DecodeLittleEndian16(head.substr(kWidthAt, 2)),
                    DecodeLittleEndian16(head.substr(kHeightAt, 2))});
  }
}

std::optional<TextureDefinitions> ReadDefinedTextures(
    WadFile& wad, const WadDirectory& directory,
    const std::set<std::string>& wanted) {
  const DirectoryEntry* texture1 = FindLastEntryNamed(directory, "TEXTURE1");
  if (texture1 == nullptr) return std::nullopt;
  TextureDefinitions list;
  AddTextureLump(wad, *texture1, directory.wadLength, wanted, list);
  if (const DirectoryEntry* texture2 =
          FindLastEntryNamed(directory, "TEXTURE2")) {
    AddTextureLump(wad, *texture2, directory.wadLength, wanted, list);
  }
  return list;
}

}  // namespace kv
