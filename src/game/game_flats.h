// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_GAME_GAME_FLATS_H_
#define KVELLAN6_GAME_GAME_FLATS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/game_lumps.h"

namespace kv {

// A flat's picture: 64 by 64 palette indices, row by row.
inline constexpr std::int64_t kFlatSize = 64 * 64;

// An entry of the flats' list: its name as the game compares names (upper
// case, NUL-filled to 8) and its lump.
struct GameFlat {
  std::string name;
  GameLump lump;
};

// The flats the engines find, in the order of their list: every lump
// between a start marker (F_START, or FF_START) and the next end marker
// (F_END, or FF_END) of the files the game loads, in load order, as Boom's
// engines (dsda-doom, woof) gather every file's flats into one list;
// chocolate-doom, as DOOM did, finds a PWAD's own flats only when it is
// loaded with -merge, which gives the same list but for where the new
// names stand. The list holds every lump between the markers, the empty
// markers of its parts (F1_START ... F3_END) too, since an animation runs
// over the entries between its first frame and its last.
class GameFlats {
 public:
  // Reads the directories of lumps' files, which are in memory: nothing of
  // the files themselves.
  explicit GameFlats(const GameLumps& lumps);

  const std::vector<GameFlat>& list() const { return list_; }

  // The number in the list of the flat the game shows for name (as the
  // game compares it): its last entry, as a later file's flat replaces an
  // earlier one's of the same name; nothing for a name no entry has.
  std::optional<std::size_t> FindNumber(std::string_view name) const;

  // Whether an entry is a flat the game can show: a lump of 64 by 64
  // pixels, the last of its name.
  bool IsShown(std::size_t number) const;

  // Whether the WAD itself, the last file loaded, holds any flat to show.
  bool wadHasFlats() const { return wadHasFlats_; }

 private:
  std::vector<GameFlat> list_;
  std::unordered_map<std::string, std::size_t> numbers_;
  bool wadHasFlats_ = false;
};

}  // namespace kv

#endif  // KVELLAN6_GAME_GAME_FLATS_H_
