// SPDX-License-Identifier: GPL-2.0-or-later
// Writes a WAD of many textures, each with a look of its own, as a megawad
// or a texture pack holds them: the benchmark runs the whole job with
// --every-texture --same-look on it, at several counts of textures, for how
// the time and the memory grow with them.
//
//   make_textures_wad --textures N OUT
//       N textures in all (at least 300): texture 0, the table's names, and
//       new ones; 36 levels, E1M1 to E4M9, whose walls show them
//
// Every texture is 64 by 64, two patches of 32 by 64 side by side, from 256
// patches in as many colours, each with stripes of another colour in one of
// eight widths: so the textures' mean colours and spreads differ, and each
// is composed in 4,096 steps of the reading's budget. A new texture's name
// puts it in a group: one in ten holds DOOR, one in ten LITE, one in ten
// begins with STEP, and the rest are walls, which join the wall group their
// looks are nearest to; so every group but the table's own small ones
// grows with N. Each level has 2,000 side definitions, with empty fields as
// often as in Freedoom's maps and their names drawn from the whole list.
// The same N always gives the same file.

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/wad_builder.h"
#include "textures/texture_list.h"
#include "wad/lump_name.h"

namespace {

using kv::testing::PlacedPatch;
using kv::testing::Post;
using kv::testing::Sidedef;
using kv::testing::TextureDefinition;

constexpr int kPatches = 256;
constexpr std::int16_t kPatchWidth = 32;
constexpr std::int16_t kSize = 64;
constexpr int kLevels = 36;
constexpr int kSidedefsPerLevel = 2000;

// Sixteen hues in sixteen shades each, from dark to light, none of them
// grey: each hue has one channel full, one rising or falling with the hue,
// and one at its least.
std::vector<std::array<std::uint8_t, 3>> Palette() {
  // For each sixth of the hue circle: the full channel and the moving one.
  constexpr int kFull[6] = {0, 1, 1, 2, 2, 0};
  constexpr int kMoving[6] = {1, 0, 2, 1, 0, 2};
  std::vector<std::array<std::uint8_t, 3>> colours;
  for (int shade = 0; shade < 16; ++shade) {
    for (int hue = 0; hue < 16; ++hue) {
      const double sixths = hue * 6 / 16.0;
      const int sixth = static_cast<int>(sixths);
      const double within = sixths - sixth;
      double channels[3] = {0, 0, 0};
      channels[kFull[sixth]] = 1;
      channels[kMoving[sixth]] = sixth % 2 == 0 ? within : 1 - within;
      const double light = (shade + 1) / 16.0;
      std::array<std::uint8_t, 3> colour;
      for (int c = 0; c < 3; ++c) {
        colour[c] =
            static_cast<std::uint8_t>(255 * light * (0.3 + 0.7 * channels[c]));
      }
      colours.push_back(colour);
    }
  }
  return colours;
}

// Patch i: colour i, with stripes of another colour every few columns.
std::string Patch(int i) {
  const auto base = static_cast<std::uint8_t>(i);
  const auto stripe = static_cast<std::uint8_t>((i * 37 + 11) % 256);
  const int every = 2 + i % 8;
  std::vector<std::vector<Post>> columns;
  for (int column = 0; column < kPatchWidth; ++column) {
    const std::uint8_t colour = column % every == 0 ? stripe : base;
    columns.push_back({{0, std::vector<std::uint8_t>(
                               static_cast<std::size_t>(kSize), colour)}});
  }
  return kv::testing::PictureLump(kPatchWidth, kSize, columns);
}

std::string PatchName(int i) {
  char name[9];
  std::snprintf(name, sizeof name, "KVP%03d", i);
  return name;
}

// The n-th new texture's name, 8 characters, its stem choosing its group:
// four letters and four hexadecimal digits, as n stays below 65,536.
std::string NewName(int n) {
  constexpr const char* kStems[] = {"DOOR", "LITE", "STEP"};
  const std::string stem = n % 10 < 3 ? kStems[n % 10] : "WALL";
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04X",
                static_cast<unsigned>(n) & 0xFFFFu);
  return stem + digits;
}

TextureDefinition Texture(std::string name, std::mt19937& random) {
  std::uniform_int_distribution<int> patch(0, kPatches - 1);
  return {
      std::move(name),
      kSize,
      kSize,
      {PlacedPatch{0, 0, static_cast<std::int16_t>(patch(random))},
       PlacedPatch{kPatchWidth, 0, static_cast<std::int16_t>(patch(random))}}};
}

// Texture 0, then each name of the table once, then new names up to count.
std::vector<TextureDefinition> Textures(int count) {
  std::mt19937 random(1993);
  std::vector<TextureDefinition> textures = {Texture("AASTINKY", random)};
  std::set<std::string> table;
  for (const std::string_view name : kv::textureList) {
    const std::string stored = kv::TextureNameOf(name);
    const std::string bare = stored.substr(0, stored.find('\0'));
    if (table.insert(bare).second) textures.push_back(Texture(bare, random));
  }
  for (int n = 0; static_cast<int>(textures.size()) < count; ++n) {
    textures.push_back(Texture(NewName(n), random));
  }
  return textures;
}

// Empty fields as often as in Freedoom's maps: the upper in five sides of
// six, the lower in four of five, the middle in three of five.
std::vector<Sidedef> Sides(const std::vector<TextureDefinition>& textures,
                           std::mt19937& random) {
  std::uniform_int_distribution<std::size_t> pick(1, textures.size() - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  const auto field = [&](int emptyPercent) {
    return percent(random) < emptyPercent ? std::string("-")
                                          : textures[pick(random)].name;
  };
  std::vector<Sidedef> sides;
  for (int i = 0; i < kSidedefsPerLevel; ++i) {
    Sidedef side;
    side.upper = field(84);
    side.lower = field(82);
    side.middle = field(62);
    sides.push_back(side);
  }
  return sides;
}

}  // namespace

int main(int argc, char* argv[]) {
  int count = 0;
  if (argc == 4 && std::string_view(argv[1]) == "--textures") {
    const std::string_view text = argv[2];
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), count);
    if (error != std::errc() || end != text.data() + text.size()) count = 0;
  }
  if (count < 300 || count > 32768) {
    std::fprintf(stderr,
                 "usage: make_textures_wad --textures N OUT  (N from 300 to "
                 "32768)\n");
    return 2;
  }
  const std::vector<TextureDefinition> textures = Textures(count);
  std::vector<std::string> patchNames;
  for (int i = 0; i < kPatches; ++i) patchNames.push_back(PatchName(i));
  kv::testing::WadBuilder wad("IWAD");
  wad.AddLump("PLAYPAL", kv::testing::PaletteLump(Palette()))
      .AddLump("PNAMES", kv::testing::PatchNamesLump(patchNames))
      .AddTextureDefinitions("TEXTURE1", textures);
  std::mt19937 random(2024);
  for (int level = 0; level < kLevels; ++level) {
    const std::string marker = "E" + std::to_string(level / 9 + 1) + "M" +
                               std::to_string(level % 9 + 1);
    wad.AddLevel(marker, Sides(textures, random));
  }
  wad.AddLump("P_START", "");
  for (int i = 0; i < kPatches; ++i) wad.AddLump(patchNames[i], Patch(i));
  wad.AddLump("P_END", "");
  std::ofstream out(argv[3], std::ios::binary);
  out << wad.Build();
  if (!out) {
    std::fprintf(stderr, "make_textures_wad: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
