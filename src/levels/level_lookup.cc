// SPDX-License-Identifier: GPL-2.0-or-later
#include "levels/level_lookup.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "base/fault.h"
#include "wad/map_names.h"
#include "wad/wad_file.h"

namespace kv {
namespace {

constexpr std::string_view kTextmapName{"TEXTMAP"};
constexpr std::string_view kSectorsName{"SECTORS"};
constexpr std::string_view kBehaviorName{"BEHAVIOR"};

bool IsMarker(const DirectoryEntry& entry) {
  return IsLevelMarker(entry.lumpName());
}

std::string EpisodeName(int levelNumber) {
  std::string name = "E?M?";
  name[1] = static_cast<char>('1' + (levelNumber - 1) / kLevelsPerWorld);
  name[3] = static_cast<char>('1' + (levelNumber - 1) % kLevelsPerWorld);
  return name;
}

std::string MapName(int levelNumber) {
  std::string name = "MAP??";
  name[3] = static_cast<char>('0' + levelNumber / 10);
  name[4] = static_cast<char>('0' + levelNumber % 10);
  return name;
}

[[noreturn]] void ThrowNoLevel(std::string_view levelName) {
  std::string message = "NO LEVEL ";
  message.append(levelName).append(" IN WAD");
  throw UserFault(message);
}

[[noreturn]] void ThrowUdmfLevel(std::string_view markerName) {
  std::string message = "LEVEL ";
  message.append(markerName).append(" IS IN UDMF FORMAT");
  throw UserFault(message);
}

// The level a marker's name stands for: MAP00 stands for none.
std::optional<NamedLevel> LevelOfMarker(std::string_view name) {
  if (IsEpisodeMarker(name)) {
    const int world = name[1] - '0';
    const int level = name[3] - '0';
    return NamedLevel{LevelKind::kEpisode,
                      (world - 1) * kLevelsPerWorld + level};
  }
  if (IsMapMarker(name)) {
    const int number = (name[3] - '0') * 10 + (name[4] - '0');
    if (number >= 1) return NamedLevel{LevelKind::kMap, number};
  }
  return std::nullopt;
}

// The last entry of each level's markers, found in one pass over the
// directory: a WAD of today has thousands of entries, and a run looks up to
// 99 levels in it. Where a name occurs twice the last one wins, as in the
// game, which lets a later lump replace an earlier one.
class LastMarkers {
 public:
  explicit LastMarkers(const WadDirectory& directory) {
    for (std::size_t i = 0; i < directory.entries.size(); ++i) {
      const auto level = LevelOfMarker(directory.entries[i].lumpName());
      if (!level) continue;
      if (level->kind == LevelKind::kEpisode) {
        episodes_[level->number] = i;
      } else {
        maps_[level->number] = i;
      }
    }
  }

  // The marker of the level of that name.
  std::optional<std::size_t> Of(NamedLevel level) const {
    return level.kind == LevelKind::kEpisode ? episodes_.at(level.number)
                                             : maps_.at(level.number);
  }

  // The level's ExMy marker, or failing that its MAPnn marker.
  std::optional<std::size_t> Of(int levelNumber) const {
    const std::optional<std::size_t> episode =
        Of(NamedLevel{LevelKind::kEpisode, levelNumber});
    return episode ? episode : Of(NamedLevel{LevelKind::kMap, levelNumber});
  }

  // Every level that has a marker, in the order of NamedLevel.
  std::vector<NamedLevel> Levels() const {
    std::vector<NamedLevel> levels;
    for (int number = 1; number <= kLevelsInPlay; ++number) {
      if (episodes_[number]) levels.push_back({LevelKind::kEpisode, number});
    }
    for (int number = 1; number <= kMapsInPlay; ++number) {
      if (maps_[number]) levels.push_back({LevelKind::kMap, number});
    }
    return levels;
  }

 private:
  // By level number; the episode names are those EpisodeName gives, the map
  // names those MapName gives.
  std::array<std::optional<std::size_t>, kLevelsInPlay + 1> episodes_;
  std::array<std::optional<std::size_t>, kMapsInPlay + 1> maps_;
};

// A level in the text form of today's source ports: its marker, then
// TEXTMAP and the lumps up to ENDMAP; it has no SIDEDEFS to rewrite.
bool IsUdmfLevel(const WadDirectory& directory, std::size_t marker) {
  return marker + 1 < directory.entries.size() &&
         directory.entries[marker + 1].lumpName() == kTextmapName;
}

// A level's lumps run from its marker to the next one: the first of them
// of that name.
std::optional<std::size_t> LumpAfter(const WadDirectory& directory,
                                     std::size_t marker,
                                     std::string_view name) {
  for (std::size_t i = marker + 1; i < directory.entries.size(); ++i) {
    const DirectoryEntry& entry = directory.entries[i];
    if (IsMarker(entry)) break;
    if (entry.lumpName() == name) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> SidedefsAfter(const WadDirectory& directory,
                                         std::size_t marker) {
  return LumpAfter(directory, marker, kSidedefsName);
}

// Whether the lump shares a byte with the part of the file at [start, start
// + size); an empty lump shares none.
bool Overlaps(const DirectoryEntry& entry, std::int64_t start,
              std::int64_t size) {
  return entry.size > 0 && size > 0 && entry.filepos < start + size &&
         start < entry.filepos + entry.size;
}

// Mended (lump-over-directory): walking a lump that lies over the header or
// the directory would rewrite them (an entry named DOORTRAK could become
// DOORSTOP), as the original did; such a WAD is damaged. Lumps shared
// between levels, as packed WADs have them, are not.
bool LiesClearOfHeaderAndDirectory(const DirectoryEntry& entry,
                                   const WadDirectory& directory) {
  return !Overlaps(entry, 0, kWadHeaderSize) &&
         !Overlaps(entry, directory.directoryOffset, directory.directorySize);
}

// A lump a walk may rewrite lies inside the file and clear of its header
// and directory; else the WAD is damaged.
void RequireWalkable(const DirectoryEntry& entry,
                     const WadDirectory& directory) {
  if (!entry.LiesInside(directory.wadLength) ||
      !LiesClearOfHeaderAndDirectory(entry, directory)) {
    throw UserFault(std::string(kWadFaultTexts.damaged));
  }
}

// The SIDEDEFS of the level whose marker was found, checked to lie inside
// the file and clear of its header and directory.
LevelLump CheckedLevel(const WadDirectory& directory, std::size_t marker,
                       int levelNumber) {
  // The marker found names the level from here on: in a WAD of both kinds
  // it may be MAP23 where LevelName would say E3M5.
  const std::string_view markerName = directory.entries[marker].lumpName();
  if (IsUdmfLevel(directory, marker)) ThrowUdmfLevel(markerName);
  const std::optional<std::size_t> sidedefs = SidedefsAfter(directory, marker);
  if (!sidedefs) ThrowNoLevel(markerName);
  const DirectoryEntry& entry = directory.entries[*sidedefs];
  RequireWalkable(entry, directory);
  return {levelNumber, entry.filepos, entry.size, marker, *sidedefs, {}};
}

[[noreturn]] void ThrowOutsidePlay(int levelNumber, int last) {
  throw Fault(std::string("level number ")
                  .append(std::to_string(levelNumber))
                  .append(" is outside 1 to ")
                  .append(std::to_string(last)));
}

// Mended (levels-by-name): the original counted SIDEDEFS entries back from
// the end of the directory, right only for the registered game's own
// layout; a level is found by its marker's name, the last of that name.
// Mended (worlds-4-to-9): the original took world digits 0 and 4 to 9 for
// world 3; all nine worlds name their own levels, E4M1 or MAP28.
LevelLump RequireLevelAmong(const WadDirectory& directory,
                            const LastMarkers& markers, int levelNumber) {
  if (levelNumber < 1 || levelNumber > kLevelsInPlay) {
    ThrowOutsidePlay(levelNumber, kLevelsInPlay);
  }
  const std::optional<std::size_t> marker = markers.Of(levelNumber);
  if (!marker) ThrowNoLevel(LevelName(directory, levelNumber));
  return CheckedLevel(directory, *marker, levelNumber);
}

LevelLump RequireNamedLevelAmong(const WadDirectory& directory,
                                 const LastMarkers& markers, NamedLevel level) {
  const int last =
      level.kind == LevelKind::kEpisode ? kLevelsInPlay : kMapsInPlay;
  if (level.number < 1 || level.number > last) {
    ThrowOutsidePlay(level.number, last);
  }
  const std::optional<std::size_t> marker = markers.Of(level);
  if (!marker) ThrowNoLevel(NameOf(level));
  return CheckedLevel(directory, *marker, level.number);
}

}  // namespace

std::string NameOf(NamedLevel level) {
  return level.kind == LevelKind::kEpisode ? EpisodeName(level.number)
                                           : MapName(level.number);
}

std::string LevelName(const WadDirectory& directory, int levelNumber) {
  bool hasMapMarker = false;
  for (const DirectoryEntry& entry : directory.entries) {
    const std::string_view name = entry.lumpName();
    if (IsEpisodeMarker(name)) return EpisodeName(levelNumber);
    hasMapMarker = hasMapMarker || IsMapMarker(name);
  }
  return hasMapMarker ? MapName(levelNumber) : EpisodeName(levelNumber);
}

LevelLump RequireLevel(const WadDirectory& directory, int levelNumber) {
  return RequireLevelAmong(directory, LastMarkers(directory), levelNumber);
}

std::vector<LevelLump> RequireLevelRange(const WadDirectory& directory,
                                         int first, int last) {
  const LastMarkers markers(directory);
  std::vector<LevelLump> levels;
  for (int levelNumber = first; levelNumber <= last; ++levelNumber) {
    levels.push_back(RequireLevelAmong(directory, markers, levelNumber));
  }
  return levels;
}

std::vector<LevelLump> RequireNamedLevels(const WadDirectory& directory,
                                          std::span<const NamedLevel> levels) {
  const LastMarkers markers(directory);
  std::vector<LevelLump> found;
  for (const NamedLevel& level : levels) {
    found.push_back(RequireNamedLevelAmong(directory, markers, level));
  }
  return found;
}

std::vector<WalkedLump> WalkedLumpsOf(const LevelLump& level) {
  std::vector<WalkedLump> lumps = {
      {MapLumpKind::kSidedefs, level.sidedefs, level.offset, level.lumpSize}};
  if (level.sectors) {
    lumps.insert(
        level.sectors->entry < level.sidedefs ? lumps.begin() : lumps.end(),
        *level.sectors);
  }
  return lumps;
}

void RequireSectors(const WadDirectory& directory,
                    std::span<LevelLump> levels) {
  for (LevelLump& level : levels) {
    const std::optional<std::size_t> sectors =
        LumpAfter(directory, level.marker, kSectorsName);
    if (!sectors) throw UserFault(std::string(kWadFaultTexts.damaged));
    const DirectoryEntry& entry = directory.entries[*sectors];
    RequireWalkable(entry, directory);
    for (const LevelLump& other : levels) {
      if (Overlaps(entry, other.offset, other.lumpSize)) {
        throw UserFault(std::string(kWadFaultTexts.damaged));
      }
    }
    level.sectors =
        WalkedLump{MapLumpKind::kSectors, *sectors, entry.filepos, entry.size};
  }
}

LevelsInWad ListLevels(const WadDirectory& directory) {
  const LastMarkers markers(directory);
  LevelsInWad inWad;
  for (const NamedLevel& level : markers.Levels()) {
    (IsUdmfLevel(directory, *markers.Of(level)) ? inWad.udmfLevels
                                                : inWad.levels)
        .push_back(level);
  }
  return inWad;
}

std::vector<LevelDescription> DescribeLevels(const WadDirectory& directory) {
  const LastMarkers markers(directory);
  std::vector<LevelDescription> described;
  for (const NamedLevel& level : markers.Levels()) {
    const std::size_t marker = *markers.Of(level);
    LevelDescription description{level, MapFormat::kDoom, std::nullopt};
    if (IsUdmfLevel(directory, marker)) {
      description.format = MapFormat::kUdmf;
    } else {
      if (LumpAfter(directory, marker, kBehaviorName)) {
        description.format = MapFormat::kHexen;
      }
      if (const auto sidedefs = SidedefsAfter(directory, marker)) {
        description.sidedefsSize = directory.entries[*sidedefs].size;
      }
    }
    described.push_back(description);
  }
  return described;
}

}  // namespace kv
