// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the demo WAD: a game WAD laid out like the original registered
// DOOM (PLAYPAL first, three worlds of nine levels, the directory at the
// end), whose side definitions use common DOOM wall textures, so that a run
// on it has something to rewrite in every level. No game data is needed.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/wad_builder.h"

namespace {

using kv::testing::Sidedef;

// Names the tool knows, a few of each group, and some that it does not know
// ("-" marks no texture), so that the run leaves those alone.
const std::vector<std::string> kWallNames = {
    "STARTAN3", "STARG3",   "BROWN1",   "BROWN96",  "COMPTALL", "COMPUTE2",
    "DOOR3",    "BIGDOOR2", "DOORTRAK", "DOORSTOP", "LITE3",    "LITE5",
    "STEP6",    "SW1COMP",  "SW1STRTN", "SUPPORT2", "TEKWALL4", "GRAY1",
    "MARBLE1",  "SKINMET1", "DOORBLU",  "SLADSKUL", "EXITSIGN", "-",
    "-",        "-",        "SKY1",     "NUKE24"};

// A small fixed generator, so that every demo WAD is the same file.
class DemoRandom {
 public:
  std::uint32_t Next(std::uint32_t bound) {
    state_ = state_ * 1103515245u + 12345u;
    return (state_ >> 16) % bound;
  }

 private:
  std::uint32_t state_ = 1993;
};

std::vector<Sidedef> DemoSidedefs(DemoRandom& random, int count) {
  std::vector<Sidedef> sidedefs;
  for (int i = 0; i < count; ++i) {
    Sidedef sidedef;
    sidedef.upper = kWallNames[random.Next(kWallNames.size())];
    sidedef.lower = kWallNames[random.Next(kWallNames.size())];
    sidedef.middle = kWallNames[random.Next(kWallNames.size())];
    sidedef.sector = static_cast<std::uint16_t>(i / 4);
    sidedefs.push_back(sidedef);
  }
  return sidedefs;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "usage: make_demo_wad OUTPUT.WAD\n";
    return 2;
  }
  DemoRandom random;
  kv::testing::WadBuilder builder("IWAD");
  builder.AddLump("PLAYPAL", std::string(768 * 14, '\0'));
  builder.AddLump("COLORMAP", std::string(256 * 34, '\0'));
  for (int world = 1; world <= 3; ++world) {
    for (int level = 1; level <= 9; ++level) {
      const std::string marker = {'E', static_cast<char>('0' + world), 'M',
                                  static_cast<char>('0' + level)};
      builder.AddLevel(marker, DemoSidedefs(random, 600 + 40 * level));
    }
  }
  const std::string wad = builder.Build();
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(wad.data(), static_cast<std::streamsize>(wad.size()));
  out.close();
  if (!out) {
    std::cerr << "make_demo_wad: cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
