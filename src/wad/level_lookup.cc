#include "wad/level_lookup.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "base/fault.h"

namespace kv {
namespace {

constexpr int kLevelsInPlay = 27;
constexpr int kLevelsPerWorld = 9;

bool IsDigit(char c, char lowest) { return c >= lowest && c <= '9'; }

bool IsEpisodeMarker(std::string_view name) {
  return name.size() == 4 && name[0] == 'E' && IsDigit(name[1], '1') &&
         name[2] == 'M' && IsDigit(name[3], '1');
}

bool IsMapMarker(std::string_view name) {
  return name.size() == 5 && name.substr(0, 3) == "MAP" &&
         IsDigit(name[3], '0') && IsDigit(name[4], '0');
}

bool IsMarker(const DirectoryEntry& entry) {
  const std::string_view name = entry.lumpName();
  return IsEpisodeMarker(name) || IsMapMarker(name);
}

std::string EpisodeName(int levelNumber) {
  const int world = (levelNumber - 1) / kLevelsPerWorld + 1;
  const int level = (levelNumber - 1) % kLevelsPerWorld + 1;
  return "E" + std::to_string(world) + "M" + std::to_string(level);
}

std::string MapName(int levelNumber) {
  return std::string("MAP") + static_cast<char>('0' + levelNumber / 10) +
         static_cast<char>('0' + levelNumber % 10);
}

// The last entry of each level's markers, found in one pass over the
// directory: a WAD of today has thousands of entries, and a run looks up to
// 27 levels in it. Where a name occurs twice the last one wins, as in the
// game, which lets a later lump replace an earlier one.
class LastMarkers {
 public:
  explicit LastMarkers(const WadDirectory& directory) {
    for (std::size_t i = 0; i < directory.entries.size(); ++i) {
      const std::string_view name = directory.entries[i].lumpName();
      if (IsEpisodeMarker(name)) {
        const int world = name[1] - '0';
        const int level = name[3] - '0';
        if (world <= kLevelsInPlay / kLevelsPerWorld) {
          episodes_[(world - 1) * kLevelsPerWorld + level] = i;
        }
      } else if (IsMapMarker(name)) {
        const int number = (name[3] - '0') * 10 + (name[4] - '0');
        if (number <= kLevelsInPlay) maps_[number] = i;
      }
    }
  }

  // The level's ExMy marker, or failing that its MAPnn marker.
  std::optional<std::size_t> Of(int levelNumber) const {
    const std::optional<std::size_t> episode = episodes_[levelNumber];
    return episode ? episode : maps_[levelNumber];
  }

 private:
  // By level number; the episode names are those EpisodeName gives, the map
  // names those MapName gives.
  std::array<std::optional<std::size_t>, kLevelsInPlay + 1> episodes_;
  std::array<std::optional<std::size_t>, kLevelsInPlay + 1> maps_;
};

// A level's lumps run from its marker to the next one.
std::optional<std::size_t> SidedefsAfter(const WadDirectory& directory,
                                         std::size_t marker) {
  for (std::size_t i = marker + 1; i < directory.entries.size(); ++i) {
    const DirectoryEntry& entry = directory.entries[i];
    if (IsMarker(entry)) break;
    if (entry.name == kSidedefsName) return i;
  }
  return std::nullopt;
}

bool LiesInsideFile(const DirectoryEntry& entry, std::int64_t wadLength) {
  return entry.filepos <= wadLength && entry.size <= wadLength - entry.filepos;
}

// The original counted SIDEDEFS entries back from the end of the directory,
// right only for the registered game's own layout; levels are now found by
// name.
LevelLump FindLevelAmong(const WadDirectory& directory,
                         const LastMarkers& markers, int levelIndex) {
  if (levelIndex < 0 || levelIndex >= kLevelsInPlay) {
    throw Fault("level index " + std::to_string(levelIndex) +
                " is outside 0 to 26");
  }
  const int levelNumber = kLevelsInPlay - levelIndex;
  const std::optional<std::size_t> marker = markers.Of(levelNumber);
  const std::optional<std::size_t> sidedefs =
      marker ? SidedefsAfter(directory, *marker) : std::nullopt;
  if (!sidedefs) {
    throw UserFault("NO LEVEL " + LevelName(directory, levelNumber) +
                    " IN WAD");
  }
  const DirectoryEntry& entry = directory.entries[*sidedefs];
  if (!LiesInsideFile(entry, directory.wadLength)) {
    throw UserFault("WAD FILE IS DAMAGED");
  }
  return {levelNumber, entry.filepos, entry.size};
}

}  // namespace

std::string LevelName(const WadDirectory& directory, int levelNumber) {
  bool hasMapMarker = false;
  for (const DirectoryEntry& entry : directory.entries) {
    const std::string_view name = entry.lumpName();
    if (IsEpisodeMarker(name)) return EpisodeName(levelNumber);
    hasMapMarker = hasMapMarker || IsMapMarker(name);
  }
  return hasMapMarker ? MapName(levelNumber) : EpisodeName(levelNumber);
}

LevelLump FindLevel(const WadDirectory& directory, int levelIndex) {
  return FindLevelAmong(directory, LastMarkers(directory), levelIndex);
}

std::vector<LevelLump> FindChosenLevels(const WadDirectory& directory,
                                        int startIndex, int endIndex) {
  const LastMarkers markers(directory);
  std::vector<LevelLump> levels;
  for (int levelIndex = startIndex; levelIndex >= endIndex; --levelIndex) {
    levels.push_back(FindLevelAmong(directory, markers, levelIndex));
  }
  return levels;
}

}  // namespace kv
