// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/game_flats.h"

#include "wad/lump_name.h"

namespace kv {
namespace {

// The name a key stands for, as TextureNameOf gives it.
std::string NameOfKey(std::uint64_t key) {
  std::string name(8, '\0');
  for (std::size_t i = 0; i < name.size(); ++i) {
    name[i] = static_cast<char>(key >> (8 * i) & 0xFF);
  }
  return name;
}

}  // namespace

// Boom marks from a start marker to an end marker over the list of every
// file's lumps, so that a file whose flats lack their end marker runs on
// into the next file's lumps; and it takes FF_START and FF_END, which DOOM's
// own engine passed over, for the same markers.
GameFlats::GameFlats(const GameLumps& lumps) {
  const std::uint64_t starts[] = {LumpNameKey("F_START"),
                                  LumpNameKey("FF_START")};
  const std::uint64_t ends[] = {LumpNameKey("F_END"), LumpNameKey("FF_END")};
  bool inside = false;
  const std::vector<LoadedWad>& files = lumps.files();
  for (std::size_t f = 0; f < files.size(); ++f) {
    for (const NamedLump& lump : files[f].directory->lumps) {
      if (lump.key == starts[0] || lump.key == starts[1]) {
        inside = true;
      } else if (lump.key == ends[0] || lump.key == ends[1]) {
        inside = false;
      } else if (inside) {
        numbers_[NameOfKey(lump.key)] = list_.size();
        list_.push_back(
            {NameOfKey(lump.key), {files[f].file, lump.filepos, lump.size}});
        wadHasFlats_ =
            wadHasFlats_ || (f + 1 == files.size() && lump.size == kFlatSize);
      }
    }
  }
}

std::optional<std::size_t> GameFlats::FindNumber(std::string_view name) const {
  const auto found = numbers_.find(std::string(name));
  if (found == numbers_.end()) return std::nullopt;
  return found->second;
}

bool GameFlats::IsShown(std::size_t number) const {
  const GameFlat& flat = list_.at(number);
  return flat.lump.size == kFlatSize && numbers_.at(flat.name) == number;
}

}  // namespace kv
