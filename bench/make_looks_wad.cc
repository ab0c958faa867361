// SPDX-License-Identifier: GPL-2.0-or-later
// Writes a WAD that asks the reading of looks for all it may take: as many
// textures as a list may hold, each of the largest size composed and
// placing eight different patches, as many placements as a list may hold;
// 32768 patch names, each an entry of its own for the same patch of nearly
// kMaxPatchBytes, so that no texture's patches fit together in what the
// reading keeps and every texture reads its patches anew; and one level,
// whose walls hold some of the textures and names of the table. The
// benchmark runs the reading on it, and the whole job with --every-texture
// and --same-look, for their time and their peak memory.
//
//   make_looks_wad OUT

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "game/patch_names.h"
#include "game/texture_composer.h"
#include "game/texture_layouts.h"
#include "looks/texture_looks.h"
#include "support/wad_builder.h"

namespace {

using kv::testing::LittleEndian32;
using kv::testing::PaletteLump;
using kv::testing::SolidPictureLump;
using kv::testing::TextureField;

std::string Entry(std::uint32_t offset, std::size_t size,
                  const std::string& name) {
  return LittleEndian32(offset) +
         LittleEndian32(static_cast<std::uint32_t>(size)) + TextureField(name);
}

std::string Little16(int value) {
  return {static_cast<char>(value & 0xFF),
          static_cast<char>((value >> 8) & 0xFF)};
}

std::string PatchName(std::size_t i) {
  char name[9];
  std::snprintf(name, sizeof name, "P%07zu", i);
  return name;
}

// Every texture 2048 by 2048 with eight patches side by side, the patches
// of one texture all different.
std::string TextureLump(std::size_t textures, int patchesEach) {
  std::string lump = LittleEndian32(static_cast<std::uint32_t>(textures));
  const std::size_t definition =
      22 + 10 * static_cast<std::size_t>(patchesEach);
  for (std::size_t i = 0; i < textures; ++i) {
    lump += LittleEndian32(
        static_cast<std::uint32_t>(4 + 4 * textures + i * definition));
  }
  for (std::size_t i = 0; i < textures; ++i) {
    std::string name = "T";
    name += std::to_string(i);
    lump += TextureField(name) + LittleEndian32(0) + Little16(2048) +
            Little16(2048) + LittleEndian32(0) + Little16(patchesEach);
    for (int p = 0; p < patchesEach; ++p) {
      const std::size_t patch = (i * patchesEach + p) % kv::kMaxPatchNames;
      lump += Little16(p * 256) + Little16(0) +
              Little16(static_cast<int>(patch)) + std::string(4, '\0');
    }
  }
  return lump;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_looks_wad OUT\n");
    return 2;
  }
  constexpr int kPatchesEach = 8;
  const std::size_t textures = kv::kMaxPatchPlacements / kPatchesEach;
  // The widest solid patch whose lump stays within kMaxPatchBytes: a column
  // takes its offset, 254 pixels and 5 bytes around them.
  const auto width = static_cast<std::int16_t>((kv::kMaxPatchBytes - 8) / 263);
  const std::string patch = SolidPictureLump(width, 254, 1);

  std::string names = LittleEndian32(kv::kMaxPatchNames);
  for (std::size_t i = 0; i < kv::kMaxPatchNames; ++i) {
    names += TextureField(PatchName(i));
  }
  std::vector<std::pair<std::string, std::string>> lumps = {
      {"PLAYPAL", PaletteLump({{0, 0, 0}, {200, 100, 50}})},
      {"PNAMES", names},
      {"TEXTURE1",
       TextureLump(std::min(textures, kv::kMaxTextures), kPatchesEach)},
  };
  std::vector<kv::testing::Sidedef> sides;
  for (const char* name : {"T1", "T2", "STARTAN3", "BROWN1", "T3"}) {
    sides.push_back({.middle = name});
    sides.push_back({});
  }
  kv::testing::ForEachLevelLump(
      "E1M1", kv::testing::SidedefsLump(sides),
      [&lumps](std::string_view name, std::string_view data) {
        lumps.emplace_back(std::string(name), std::string(data));
      });
  lumps.emplace_back("PATCH", patch);
  std::string body;
  std::string directory;
  std::uint32_t patchOffset = 0;
  for (const auto& [name, data] : lumps) {
    const auto offset = static_cast<std::uint32_t>(12 + body.size());
    if (name == "PATCH") patchOffset = offset;
    directory += Entry(offset, data.size(), name);
    body += data;
  }
  for (std::size_t i = 0; i < kv::kMaxPatchNames; ++i) {
    directory += Entry(patchOffset, patch.size(), PatchName(i));
  }
  const auto entries =
      static_cast<std::uint32_t>(lumps.size() + kv::kMaxPatchNames);
  std::ofstream out(argv[1], std::ios::binary);
  out << "IWAD" << LittleEndian32(entries)
      << LittleEndian32(static_cast<std::uint32_t>(12 + body.size())) << body
      << directory;
  if (!out) {
    std::fprintf(stderr, "make_looks_wad: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
