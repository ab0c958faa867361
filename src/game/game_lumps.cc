// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/game_lumps.h"

#include <cstdint>
#include <unordered_map>

#include "wad/lump_name.h"

namespace kv {

std::vector<std::optional<GameLump>> GameLumps::FindEach(
    std::span<const std::string> names) const {
  // Each name is looked for once, for the first to ask for it, however
  // often it is asked for; an empty name names no lump.
  std::unordered_map<std::uint64_t, std::size_t> missing;  // key: first asker
  std::vector<std::size_t> firstAsker(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::uint64_t key = LumpNameKey(names[i]);
    firstAsker[i] = key == 0 ? i : missing.try_emplace(key, i).first->second;
  }
  std::vector<std::optional<GameLump>> lumps(names.size());
  // The last file first: what it holds, no earlier file can replace.
  for (auto file = files_.rbegin(); file != files_.rend() && !missing.empty();
       ++file) {
    // Backwards, so that the last lump of a name is the first found, as in
    // the engines.
    const std::vector<NamedLump>& inFile = file->directory->lumps;
    for (auto lump = inFile.rbegin(); lump != inFile.rend() && !missing.empty();
         ++lump) {
      const auto hit = missing.find(lump->key);
      if (hit == missing.end()) continue;
      lumps[hit->second] = GameLump{file->file, lump->filepos, lump->size};
      missing.erase(hit);
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (firstAsker[i] != i) lumps[i] = lumps[firstAsker[i]];
  }
  return lumps;
}

}  // namespace kv
