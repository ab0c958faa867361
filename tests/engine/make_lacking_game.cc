// SPDX-License-Identifier: GPL-2.0-or-later
// Makes the two files of the engine check that a map WAD is randomized for
// the game it is played over: a copy of a game whose TEXTURE1 leaves out up
// to 16 of the table's names that none of its maps uses, and a PWAD holding
// the game's maps alone, with no texture lumps, as map WADs come.
//
//   make_lacking_game GAME LACKING_GAME MAPS
//
// Prints the names left out, one a line. Names the engine itself looks up
// while it starts (the switches, the ends of animations) stay, so that the
// game still starts.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/wad_builder.h"
#include "textures/texture_list.h"

namespace {

using kv::testing::BuiltLump;

std::uint32_t Little32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// A name as the game compares it: upper case, up to its first NUL.
std::string GameName(std::string name) {
  name.erase(std::min(name.find('\0'), name.size()));
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

bool IsMapMarker(const std::string& name) {
  return name.size() == 5 && name.rfind("MAP", 0) == 0;
}

bool IsMapLump(const std::string& name) {
  static const std::set<std::string> kMapLumps = {
      "THINGS",   "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
      "SSECTORS", "NODES",    "SECTORS",  "REJECT",   "BLOCKMAP"};
  return kMapLumps.contains(name);
}

// Every texture name any side definition of any map holds.
std::set<std::string> NamesTheMapsUse(const std::string& game,
                                      const std::vector<BuiltLump>& lumps) {
  std::set<std::string> used;
  for (const BuiltLump& lump : lumps) {
    if (lump.name != "SIDEDEFS") continue;
    for (std::size_t at = lump.offset; at + 30 <= lump.offset + lump.size;
         at += 30) {
      for (std::size_t field : {4, 12, 20}) {
        used.insert(GameName(game.substr(at + field, 8)));
      }
    }
  }
  return used;
}

// The engine looks these up by name while it starts: the switches and the
// first and last textures of its animations.
bool EngineNeeds(const std::string& name) {
  static const std::set<std::string> kAnimationEnds = {
      "BLODGR1",  "BLODGR4",  "SLADRIP1", "SLADRIP3", "BLODRIP1", "BLODRIP4",
      "FIREWALA", "FIREWALL", "GSTFONT1", "GSTFONT3", "FIRELAVA", "FIRELAV3",
      "FIREMAG1", "FIREMAG3", "FIREBLU1", "FIREBLU2", "ROCKRED1", "ROCKRED3",
      "BFALL1",   "BFALL4",   "SFALL1",   "SFALL4",   "WFALL1",   "WFALL4",
      "DBRAIN1",  "DBRAIN4"};
  return name.rfind("SW1", 0) == 0 || name.rfind("SW2", 0) == 0 ||
         kAnimationEnds.contains(name);
}

// The TEXTURE1 lump without the textures named in leftOut, each kept
// texture's bytes as they were.
std::string WithoutTextures(const std::string& lump,
                            const std::set<std::string>& leftOut) {
  const std::uint32_t count = Little32(lump, 0);
  std::vector<std::string> kept;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t at = Little32(lump, 4 + 4 * i);
    // A definition: 22 bytes, then 10 for each patch it counts.
    const std::uint32_t patches = static_cast<unsigned char>(lump[at + 20]) |
                                  static_cast<unsigned char>(lump[at + 21])
                                      << 8;
    if (leftOut.contains(GameName(lump.substr(at, 8)))) continue;
    kept.push_back(lump.substr(at, 22 + 10 * patches));
  }
  std::string data =
      kv::testing::LittleEndian32(static_cast<std::uint32_t>(kept.size()));
  auto offset = static_cast<std::uint32_t>(4 + 4 * kept.size());
  for (const std::string& texture : kept) {
    data += kv::testing::LittleEndian32(offset);
    offset += static_cast<std::uint32_t>(texture.size());
  }
  for (const std::string& texture : kept) data += texture;
  return data;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::cerr << "usage: make_lacking_game GAME LACKING_GAME MAPS\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::string game(std::istreambuf_iterator<char>(in), {});
  const std::vector<BuiltLump> lumps = kv::testing::ReadDirectoryOf(game);
  const std::set<std::string> used = NamesTheMapsUse(game, lumps);

  std::set<std::string> defined;
  for (const BuiltLump& lump : lumps) {
    if (lump.name != "TEXTURE1") continue;
    const std::string bytes = game.substr(lump.offset, lump.size);
    for (std::uint32_t i = 0; i < Little32(bytes, 0); ++i) {
      defined.insert(GameName(bytes.substr(Little32(bytes, 4 + 4 * i), 8)));
    }
  }
  std::set<std::string> leftOut;
  for (std::string_view name : kv::textureList) {
    const std::string tableName(name);
    if (leftOut.size() < 16 && defined.contains(tableName) &&
        !used.contains(tableName) && !EngineNeeds(tableName)) {
      leftOut.insert(tableName);
    }
  }

  kv::testing::WadBuilder lacking("IWAD");
  kv::testing::WadBuilder maps("PWAD");
  bool inMap = false;
  for (const BuiltLump& lump : lumps) {
    std::string data = game.substr(lump.offset, lump.size);
    if (lump.name == "TEXTURE1") data = WithoutTextures(data, leftOut);
    lacking.AddLump(lump.name, data);
    inMap = IsMapMarker(lump.name) || (inMap && IsMapLump(lump.name));
    if (inMap) maps.AddLump(lump.name, data);
  }
  std::ofstream(argv[2], std::ios::binary) << lacking.Build();
  std::ofstream(argv[3], std::ios::binary) << maps.Build();
  for (const std::string& name : leftOut) std::cout << name << '\n';
  return leftOut.empty() ? 1 : 0;
}
