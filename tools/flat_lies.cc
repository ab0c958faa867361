// SPDX-License-Identifier: GPL-2.0-or-later
#include "flat_lies.h"

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "base/ascii.h"
#include "game/game_flats.h"
#include "levels/level_lookup.h"
#include "looks/colour.h"
#include "looks/flat_looks.h"
#include "wad/map_names.h"

namespace kv::tools {
namespace {

// The engines' own animated flats, the first and last of each range; a
// range holds the flats between the two in the game's list of flats.
constexpr std::pair<std::string_view, std::string_view> kAnimatedRanges[] = {
    {"NUKAGE1", "NUKAGE3"}, {"FWATER1", "FWATER4"}, {"SWATER1", "SWATER4"},
    {"LAVA1", "LAVA4"},     {"BLOOD1", "BLOOD3"},   {"RROCK05", "RROCK08"},
    {"SLIME01", "SLIME04"}, {"SLIME05", "SLIME08"}, {"SLIME09", "SLIME12"}};

constexpr std::string_view kSky = "F_SKY1";
const std::set<std::string_view> kPads = {"GATE1", "GATE2", "GATE3", "GATE4",
                                          "FLAT22"};

bool Hurts(unsigned special) {
  const unsigned low = special & 31u;
  return low == 4 || low == 5 || low == 7 || low == 11 || low == 16 ||
         (special & 0x60u) != 0 || (special & 0x1000u) != 0;
}

// A name as the game compares it: up to its first NUL, in upper case.
std::string NameAt(const std::string& bytes, std::size_t at) {
  const std::string_view field = std::string_view(bytes).substr(at, 8);
  return UpperCaseAscii(field.substr(0, field.find('\0')));
}

// The flats of the game, by name, with their look, and the names of those
// that animate.
struct Flats {
  std::map<std::string, std::optional<Look>> looks;
  std::set<std::string> animated;
};

// Adds the flats between first and last in the list, where both are there
// and first comes before last.
void AddRange(const GameFlats& flats, const std::string& first,
              const std::string& last, std::set<std::string>& animated) {
  const std::vector<GameFlat>& list = flats.list();
  std::optional<std::size_t> from;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string name = NameAt(list[i].name, 0);
    if (name == first) from = i;
    if (name == last && from && *from <= i) {
      for (std::size_t j = *from; j <= i; ++j) {
        animated.insert(NameAt(list[j].name, 0));
      }
      return;
    }
  }
}

Flats ReadFlats(const GameTextures& game) {
  const GameFlats flats(game.lumps());
  const std::vector<std::optional<Look>> looks =
      ReadFlatLooks(game.lumps(), flats);
  Flats read;
  for (std::size_t i = 0; i < flats.list().size(); ++i) {
    if (flats.IsShown(i))
      read.looks[NameAt(flats.list()[i].name, 0)] = looks[i];
  }
  for (const auto& [first, last] : kAnimatedRanges) {
    AddRange(flats, std::string(first), std::string(last), read.animated);
  }
  // An ANIMATED lump's flat records: 23 bytes, a kind byte whose bit 0 is
  // clear, the last name and the first, 9 bytes each, a speed; 255 ends.
  const std::string names[] = {"ANIMATED"};
  if (const std::optional<GameLump> lump = game.lumps().FindEach(names)[0]) {
    const std::string bytes =
        lump->file->ReadAt(static_cast<std::uint64_t>(lump->filepos),
                           static_cast<std::size_t>(lump->size));
    for (std::size_t at = 0; at + 23 <= bytes.size() &&
                             static_cast<unsigned char>(bytes[at]) != 255;
         at += 23) {
      if ((bytes[at] & 1) != 0) continue;
      AddRange(flats, NameAt(bytes, at + 10), NameAt(bytes, at + 1),
               read.animated);
    }
  }
  return read;
}

// Every level's SECTORS lump, whole, by the level's name.
std::map<std::string, std::string> ReadEverySectors(OpenWad& wad) {
  std::map<std::string, std::string> levels;
  for (int number = 1; number <= kLevelsInPlay; ++number) {
    LevelLump level;
    try {
      level = RequireLevel(wad.directory, number);
    } catch (const UserFault&) {
      continue;  // the WAD lacks it
    }
    for (std::size_t i = level.marker + 1;
         i < wad.directory.entries.size() &&
         !IsLevelMarker(wad.directory.entries[i].lumpName());
         ++i) {
      const DirectoryEntry& entry = wad.directory.entries[i];
      if (entry.lumpName() != "SECTORS") continue;
      levels[LevelName(wad.directory, number)] =
          wad.file.ReadAt(static_cast<std::uint64_t>(entry.filepos),
                          static_cast<std::size_t>(entry.size));
      break;
    }
  }
  return levels;
}

}  // namespace

FlatLies CountFlatLies(GameTextures& before, OpenWad& after) {
  const Flats flats = ReadFlats(before);
  const std::map<std::string, std::string> afterLevels =
      ReadEverySectors(after);
  FlatLies lies;
  for (const auto& [level, old] : ReadEverySectors(before.wad())) {
    const auto found = afterLevels.find(level);
    if (found == afterLevels.end()) continue;
    const std::string& now = found->second;
    if (now.size() != old.size()) {
      throw std::runtime_error("the SECTORS of " + level + " changed its size");
    }
    for (std::size_t record = 0; record + 26 <= old.size(); record += 26) {
      const unsigned special =
          static_cast<unsigned char>(old[record + 22]) |
          static_cast<unsigned>(static_cast<unsigned char>(old[record + 23]))
              << 8;
      for (const std::size_t field : {record + 4, record + 12}) {
        const std::string was = NameAt(old, field);
        const std::string is = NameAt(now, field);
        const bool changed = was != is;
        const bool floor = field == record + 4;
        lies.skies += (was == kSky) != (is == kSky);
        lies.animations += changed && (flats.animated.contains(was) ||
                                       flats.animated.contains(is));
        lies.pads += changed && (kPads.contains(was) || kPads.contains(is));
        const bool hurting = floor && Hurts(special);
        lies.hurtingFloors += hurting && changed;
        lies.missingNames += changed && !flats.looks.contains(is);
        if (was != kSky && !flats.animated.contains(was) &&
            !kPads.contains(was) && !hurting) {
          ++lies.eligible;
          lies.eligibleChanged += changed;
        }
        if (!changed) continue;
        const auto one = flats.looks.find(was);
        const auto other = flats.looks.find(is);
        if (one != flats.looks.end() && other != flats.looks.end() &&
            one->second && other->second) {
          lies.colourDistances.push_back(
              ColourDistance(one->second->mean, other->second->mean));
        }
      }
    }
  }
  return lies;
}

}  // namespace kv::tools
