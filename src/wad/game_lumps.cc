// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/game_lumps.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "wad/little_endian.h"
#include "wad/lump_name.h"

namespace kv {
namespace {

// A directory is read this many entries at a time.
constexpr std::int64_t kEntriesPerWindow = 4096;

// Calls found(index of the wanted name, filepos, size) for every entry of
// the directory whose name is wanted, in the directory's order, so that the
// last call for a name is the lump the game takes from this file.
template <typename Found>
void ForEachWantedEntry(
    WadFile& wad, const WadDirectory& directory,
    const std::unordered_map<std::uint64_t, std::size_t>& wanted, Found found) {
  const std::int64_t count = directory.directorySize / kDirectoryEntrySize;
  for (std::int64_t first = 0; first < count; first += kEntriesPerWindow) {
    const std::int64_t n = std::min(kEntriesPerWindow, count - first);
    const std::string window =
        wad.ReadAt(static_cast<std::uint64_t>(directory.directoryOffset +
                                              first * kDirectoryEntrySize),
                   static_cast<std::size_t>(n * kDirectoryEntrySize));
    for (std::int64_t i = 0; i < n; ++i) {
      const std::string_view bytes = std::string_view(window).substr(
          static_cast<std::size_t>(i * kDirectoryEntrySize),
          kDirectoryEntrySize);
      const auto hit = wanted.find(LumpNameKey(bytes.substr(8, 8)));
      if (hit == wanted.end()) continue;
      found(hit->second, DecodeLittleEndian32(bytes.substr(0, 4)),
            DecodeLittleEndian32(bytes.substr(4, 4)));
    }
  }
}

}  // namespace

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
    std::vector<std::size_t> foundHere;
    ForEachWantedEntry(
        *file->file, *file->directory, missing,
        [&](std::size_t asker, std::int64_t filepos, std::int64_t size) {
          if (!lumps[asker]) foundHere.push_back(asker);
          lumps[asker] = GameLump{file->file, filepos, size};
        });
    for (std::size_t asker : foundHere) {
      missing.erase(LumpNameKey(names[asker]));
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (firstAsker[i] != i) lumps[i] = lumps[firstAsker[i]];
  }
  return lumps;
}

std::optional<GameLump> GameLumps::Find(std::string_view name) const {
  const std::string names[] = {std::string(name)};
  return FindEach(names)[0];
}

}  // namespace kv
