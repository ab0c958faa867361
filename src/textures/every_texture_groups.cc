// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/every_texture_groups.h"

#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "game/turning_switches.h"
#include "looks/nearest_looks.h"
#include "textures/texture_list.h"
#include "wad/lump_name.h"

namespace kv {
namespace {

constexpr std::array<TextureGroupId, 3> kWallGroups = {
    TextureGroupId::kTechWalls, TextureGroupId::kPlainWalls,
    TextureGroupId::kDetailWalls};

std::string_view Stored(const std::string& name) {
  return std::string_view(name).substr(0, name.find('\0'));
}

// The first texture number of each name, the one the game finds.
class NumberOfName {
 public:
  explicit NumberOfName(std::span<const std::string> names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      numbers_.try_emplace(names[i], static_cast<int>(i));
    }
  }
  int Find(const std::string& name) const {
    const auto found = numbers_.find(name);
    return found == numbers_.end() ? -1 : found->second;
  }

 private:
  std::unordered_map<std::string, int> numbers_;
};

std::vector<bool> AnimatedTextures(std::size_t count,
                                   const NumberOfName& numbers,
                                   std::span<const AnimatedRange> lumpRanges) {
  std::vector<AnimatedRange> ranges(lumpRanges.begin(), lumpRanges.end());
  const std::vector<AnimatedRange> builtIn = BuiltInAnimatedRanges();
  ranges.insert(ranges.end(), builtIn.begin(), builtIn.end());
  std::vector<bool> animated(count);
  for (const AnimatedRange& range : ranges) {
    const int first = numbers.Find(range.first);
    const int last = numbers.Find(range.last);
    // The engines refuse a range that ends before it begins or lacks its
    // end; such a list does not play, so nothing is taken from it.
    if (first < 0 || last <= first) continue;
    std::fill(animated.begin() + first, animated.begin() + last + 1, true);
  }
  return animated;
}

bool IsSwitchName(std::string_view name) {
  return name.starts_with("SW1") || name.starts_with("SW2");
}

std::vector<int> SwitchPairs(std::span<const std::string> names,
                             const NumberOfName& numbers,
                             std::span<const SwitchPair> lumpPairs) {
  std::vector<int> pairOf(names.size(), -1);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i == 0 || !IsSwitchName(names[i]) ||
        numbers.Find(names[i]) != static_cast<int>(i)) {
      continue;
    }
    std::string other = names[i];
    other[2] = other[2] == '1' ? '2' : '1';
    if (const int number = numbers.Find(other); number > 0) pairOf[i] = number;
  }
  for (const SwitchPair& pair : lumpPairs) {
    const int off = numbers.Find(pair.off);
    const int on = numbers.Find(pair.on);
    // A switch that turns into texture 0, or from it, would leave the wall
    // undrawn.
    if (off <= 0 || on <= 0 || off == on) continue;
    pairOf[static_cast<std::size_t>(off)] = on;
    pairOf[static_cast<std::size_t>(on)] = off;
  }
  return pairOf;
}

// The group a name's stem puts it in, if any.
std::optional<TextureGroupId> StemGroup(std::string_view name) {
  if (name.starts_with("BIGDOOR")) return TextureGroupId::kBigDoors;
  for (std::string_view key : {"DOORRED", "DOORYEL", "DOORBLU"}) {
    if (name.starts_with(key)) return TextureGroupId::kKeyDoors;
  }
  // DOORSTOP and DOORTRAK fill all 8 bytes: another name shares their stem
  // only where it ends, "DOORTRK2".
  if (name.starts_with("DOORST") || name.starts_with("DOORTR")) {
    return TextureGroupId::kDoorTracks;
  }
  if (name.find("DOOR") != std::string_view::npos) {
    return TextureGroupId::kDoors;
  }
  if (name.find("LITE") != std::string_view::npos) {
    return TextureGroupId::kLights;
  }
  if (name.starts_with("STEP")) return TextureGroupId::kSteps;
  return std::nullopt;
}

// The looks of each wall group's table names that the list defines.
using GroupLooks = std::array<std::vector<Look>, kWallGroups.size()>;

GroupLooks WallGroupLooks(const NumberOfName& numbers,
                          std::span<const TextureLook> looks) {
  GroupLooks groupLooks;
  for (std::size_t g = 0; g < kWallGroups.size(); ++g) {
    const TextureGroup& group = GroupOf(kWallGroups[g]);
    std::unordered_set<int> seen;  // a repeated table name counts once
    for (int slot = group.first; slot <= group.last; ++slot) {
      const int number = numbers.Find(TextureNameOf(textureList[slot]));
      if (number < 0 || !looks[number].look || !seen.insert(number).second) {
        continue;
      }
      groupLooks[g].push_back(*looks[number].look);
    }
  }
  return groupLooks;
}

// The wall group a look lies nearest, as NearestGroup finds it; nothing
// when no such group has a member with a look.
std::optional<TextureGroupId> NearestWallGroup(const Look& look,
                                               const GroupLooks& groupLooks) {
  const std::optional<std::size_t> nearest = NearestGroup(look, groupLooks);
  if (!nearest) return std::nullopt;
  return kWallGroups[*nearest];
}

// What a texture tells a player: whether it shows through, read from its
// composed texture and from its name where it has none, whether it burns or
// flows, and its name's cue.
WallKind KindOf(const std::string& name, const TextureLook& look,
                bool animated) {
  WallKind kind = KindOfName(name);
  if (animated) {
    kind.surface = WallSurface::kAnimated;
  } else if (look.look) {
    kind.surface =
        look.seeThrough ? WallSurface::kSeeThrough : WallSurface::kSolid;
  }
  return kind;
}

}  // namespace

EveryTextureGroups GroupEveryTexture(std::span<const std::string> names,
                                     std::span<const TextureLook> looks,
                                     const GameAnimations& animations,
                                     GameMode mode) {
  const NumberOfName numbers(names);
  std::unordered_set<std::string> tableNames;
  for (std::string_view name : textureList) {
    tableNames.insert(TextureNameOf(name));
  }
  const std::vector<bool> animated =
      AnimatedTextures(names.size(), numbers, animations.ranges);
  const GroupLooks groupLooks = WallGroupLooks(numbers, looks);
  const TurningSwitches listed(mode, animations.switches);

  EveryTextureGroups groups;
  groups.switchPairOf = SwitchPairs(
      names, numbers,
      animations.switches ? std::span<const SwitchPair>(*animations.switches)
                          : std::span<const SwitchPair>());
  // A switch drawn must turn, and show both its halves whole.
  const auto turns = [&](std::size_t i) {
    const int other = groups.switchPairOf[i];
    if (other < 0) return false;
    for (const std::size_t half : {i, static_cast<std::size_t>(other)}) {
      if (!looks[half].look || looks[half].seeThrough ||
          !listed.Listed(names[half])) {
        return false;
      }
    }
    return true;
  };
  groups.places.resize(names.size());
  groups.kinds.resize(names.size());
  groups.drawable.resize(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string_view name = Stored(names[i]);
    const bool isSwitch = groups.switchPairOf[i] >= 0;
    groups.kinds[i] = KindOf(names[i], looks[i], animated[i]);
    TexturePlace& place = groups.places[i];
    if (numbers.Find(names[i]) != static_cast<int>(i)) {
      place.role = TextureRole::kRepeated;
    } else if (tableNames.contains(names[i])) {
      place.role = TextureRole::kTableName;
      groups.drawable[i] =
          i != 0 && !animated[i] && (!IsSwitchName(name) || turns(i));
      continue;
    } else if (i == 0) {
      place.role = TextureRole::kFirstTexture;
    } else if (animated[i]) {
      place.role = TextureRole::kAnimated;
    } else if (name.find("SKY") != std::string_view::npos) {
      place.role = TextureRole::kSky;
    } else if (!looks[i].look) {
      place.role = TextureRole::kWithoutLook;
    } else if (isSwitch) {
      place = {TextureRole::kGrouped, TextureGroupId::kSwitches};
    } else if (IsSwitchName(name)) {
      place.role = TextureRole::kUnpairedSwitch;
    } else if (const std::optional<TextureGroupId> group = StemGroup(name)) {
      place = {TextureRole::kGrouped, *group};
    } else if (looks[i].seeThrough) {
      place = {TextureRole::kGrouped, TextureGroupId::kDetailWalls};
    } else if (const std::optional<TextureGroupId> wall =
                   NearestWallGroup(*looks[i].look, groupLooks)) {
      place = {TextureRole::kGrouped, *wall};
    } else {
      place.role = TextureRole::kWithoutLook;  // no wall group has a look
    }
    groups.drawable[i] = place.role == TextureRole::kGrouped &&
                         (place.group != TextureGroupId::kSwitches || turns(i));
  }
  return groups;
}

}  // namespace kv
