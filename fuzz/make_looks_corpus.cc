// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the looks fuzz target's seed corpus into a folder: games with
// textures made of patches, switches, animated ranges, a sky and a grate,
// alone and with a WAD over them, each behind the three bytes that say
// whether and where the input splits into two files.

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/wad_builder.h"

namespace {

using kv::testing::LittleEndian32;
using kv::testing::PaletteLump;
using kv::testing::PatchNamesLump;
using kv::testing::PictureLump;
using kv::testing::Post;
using kv::testing::SolidPictureLump;
using kv::testing::TextureField;
using kv::testing::WadBuilder;

// Pads a name to the nine bytes that SWITCHES and ANIMATED give it: up to eight characters and a
// NUL. A longer name would be cut and lose its NUL.
std::string Name9(const std::string& name) {
  std::string field = name;
  field.resize(9, '\0');
  return field;
}

// Returns the builder, not the bytes; main builds it. The SWITCHES lump pairs PANELOFF with
// PANELON and ends with a zeroed 20-byte record. The ANIMATED record gives its last texture before
// its first, so its range runs from BIGDOOR9 to PANELON in TEXTURE2's order and takes in the
// switch pair; the byte 0xFF ends the list.
WadBuilder Game() {
  WadBuilder game("IWAD");
  // A patch is placed by its first two numbers and picked from PNAMES, counted from 0, by its
  // third. STARTAN3 lays WALL at columns 0 and 16, then TRIM over the seam at 12, starting 4 rows
  // above the top. NOPATCH asks for patch 9, while PNAMES ends at 3. TRIM's third column and
  // BARS's second have no posts, which leaves them transparent.
  game.AddLump("PLAYPAL", PaletteLump({{0, 0, 0},
                                       {200, 40, 40},
                                       {40, 40, 200},
                                       {128, 128, 128},
                                       {90, 60, 30}}))
      .AddLump("PNAMES", PatchNamesLump({"WALL", "TRIM", "BARS", "SWITCH"}))
      .AddLump("WALL", SolidPictureLump(16, 16, 3))
      .AddLump("TRIM", PictureLump(4, 16,
                                   {{{0, {1, 2, 1}}, {8, {4, 4}}},
                                    {{2, {2}}},
                                    {},
                                    {{0, {1, 1, 1, 1}}}}))
      .AddLump("BARS", PictureLump(2, 16, {{{0, {4, 4, 4, 4}}}, {}}))
      .AddLump("SWITCH", SolidPictureLump(8, 8, 1))
      .AddTextureDefinitions(
          "TEXTURE1",
          {{"AASHITTY", 16, 16, {{0, 0, 0}}},
           {"STARTAN3", 32, 16, {{0, 0, 0}, {16, 0, 0}, {12, -4, 1}}},
           {"BROWN1", 16, 16, {{0, 0, 1}}},
           {"COMPBLUE", 16, 16, {{-2, 3, 0}, {0, 0, 1}}},
           {"SW1PANEL", 16, 16, {{0, 0, 0}, {4, 4, 3}}},
           {"SW2PANEL", 16, 16, {{0, 0, 0}, {4, 4, 1}}},
           {"FIREWALA", 16, 16, {{0, 0, 1}}},
           {"FIREWALB", 16, 16, {{0, 0, 1}}},
           {"FIREWALL", 16, 16, {{0, 0, 1}}},
           {"SKY1", 64, 16, {{0, 0, 0}}},
           {"MIDBARS1", 16, 16, {{0, 0, 2}}},
           {"LITEGRN1", 8, 16, {{0, 0, 1}}},
           {"NOPATCH", 16, 16, {{0, 0, 9}}}})
      .AddTextureDefinitions("TEXTURE2", {{"BIGDOOR9", 16, 16, {{0, 0, 0}}},
                                          {"PANELOFF", 16, 16, {{0, 0, 3}}},
                                          {"PANELON", 16, 16, {{0, 0, 1}}}})
      .AddLump("SWITCHES", Name9("PANELOFF") + Name9("PANELON") +
                               std::string("\1\0", 2) + std::string(20, '\0'))
      .AddLump("ANIMATED", std::string(1, '\1') + Name9("PANELON") +
                               Name9("BIGDOOR9") + LittleEndian32(8) +
                               std::string(1, '\xFF'));
  return game;
}

// Brings neither PLAYPAL nor PNAMES, so its patch numbers 1 and 3 have a list to refer to only
// when the game lies under it. Its TRIM shares its name with the game's patch.
std::string Wad() {
  return WadBuilder("PWAD")
      .AddLump("TRIM", SolidPictureLump(4, 16, 2))
      .AddTextureDefinitions("TEXTURE1", {{"OWNWALL", 16, 16, {{0, 0, 1}}},
                                          {"SW1OWN", 16, 16, {{0, 0, 3}}},
                                          {"SW2OWN", 16, 16, {{0, 0, 3}}}})
      .Build();
}

// The first byte's lowest bit splits the input; the next two say where.
std::string Split(const std::string& game, const std::string& wad) {
  // The split must fit in two bytes, so the game may hold at most 65,535 bytes; a longer one would
  // be split too early.
  const std::size_t at = game.size();
  // Low byte first, as the fuzz target reads it: a game of 0x1234 bytes gives 0x34, then 0x12.
  return std::string{'\1', static_cast<char>(at & 0xFF),
                     static_cast<char>(at >> 8)} +
         game + wad;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "usage: make_looks_corpus FOLDER\n";
    return 2;
  }
  const std::string game = Game().Build();
  // Three zero bytes leave the lowest bit clear, so the target takes all that follows as one WAD.
  const std::vector<std::pair<std::string, std::string>> seeds = {
      {"game", std::string(3, '\0') + game},
      {"wad_over_game", Split(game, Wad())},
      {"wad_alone", std::string(3, '\0') + Wad()},
  };
  for (const auto& [name, bytes] : seeds) {
    // The stream creates no folder: FOLDER must exist. An earlier seed of the same name is
    // overwritten.
    std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open stays failed through the write, so this catches a missing
    // folder too. Seeds written before it stay.
    if (!out) {
      std::cerr << "make_looks_corpus: cannot write " << name << '\n';
      return 1;
    }
  }
  return 0;
}
