// SPDX-License-Identifier: GPL-2.0-or-later
#include "flats/flat_groups.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "looks/nearest_looks.h"

namespace kv {
namespace {

constexpr std::array<FlatGroupId, 3> kSurfaceGroups = {
    FlatGroupId::kGround, FlatGroupId::kHell, FlatGroupId::kPlain};

std::string_view Stored(const std::string& name) {
  return std::string_view(name).substr(0, name.find('\0'));
}

bool Holds(std::string_view name,
           std::initializer_list<std::string_view> stems) {
  return std::any_of(stems.begin(), stems.end(), [name](std::string_view s) {
    return name.find(s) != std::string_view::npos;
  });
}

// Whether each entry lies in a range an engine animates. The engines pass
// over a range whose first flat the game lacks, and refuse one that lacks
// its last or ends before it begins: such a game does not play, so nothing
// is taken from it.
std::vector<bool> AnimatedFlats(const GameFlats& flats,
                                std::span<const AnimatedRange> ranges) {
  std::vector<bool> animated(flats.list().size());
  for (const AnimatedRange& range : ranges) {
    const std::optional<std::size_t> first = flats.FindNumber(range.first);
    const std::optional<std::size_t> last = flats.FindNumber(range.last);
    if (!first || !last || *last <= *first) continue;
    std::fill(animated.begin() + static_cast<std::ptrdiff_t>(*first),
              animated.begin() + static_cast<std::ptrdiff_t>(*last) + 1, true);
  }
  return animated;
}

// What a name that the table lacks tells of itself.
std::optional<FlatPlace> PlaceByName(std::string_view name) {
  if (Holds(name, {"SKY"}))
    return FlatPlace{FlatRole::kStays, {}, FlatStay::kSky};
  if (name.starts_with("GATE")) {
    return FlatPlace{FlatRole::kStays, {}, FlatStay::kPad};
  }
  if (Holds(name, {"WATER", "LAVA", "NUKAGE", "SLIME", "BLOOD", "ACID"})) {
    return FlatPlace{FlatRole::kStays, {}, FlatStay::kHazard};
  }
  const auto grouped = [](FlatGroupId group) {
    return FlatPlace{FlatRole::kGrouped, group, {}};
  };
  if (Holds(name, {"LITE", "LIGHT", "LAMP"})) {
    return grouped(FlatGroupId::kLights);
  }
  if (Holds(name, {"STEP"})) return grouped(FlatGroupId::kSteps);
  if (Holds(name, {"CONS", "COMP", "CRAT"})) return grouped(FlatGroupId::kTops);
  if (Holds(name, {"GRASS", "ROCK", "DIRT", "SAND", "SNOW", "MOSS"})) {
    return grouped(FlatGroupId::kGround);
  }
  if (Holds(name, {"SKIN", "FLESH", "GORE", "SKULL"})) {
    return grouped(FlatGroupId::kHell);
  }
  return std::nullopt;
}

// The looks of each surface group's table flats that the game shows.
using GroupLooks = std::array<std::vector<Look>, kSurfaceGroups.size()>;

// The surface group a look lies nearest, as NearestGroup finds it; nothing
// when no such group has a member with a look.
std::optional<FlatGroupId> NearestSurfaceGroup(const Look& look,
                                               const GroupLooks& groupLooks) {
  const std::optional<std::size_t> nearest = NearestGroup(look, groupLooks);
  if (!nearest) return std::nullopt;
  return kSurfaceGroups[*nearest];
}

}  // namespace

FlatGroups PlaceEveryFlat(const GameFlats& flats,
                          std::span<const std::optional<Look>> looks,
                          std::span<const AnimatedRange> animated) {
  const std::vector<GameFlat>& list = flats.list();
  const std::vector<bool> inRange = AnimatedFlats(flats, animated);
  FlatGroups groups;
  groups.places.resize(list.size());
  GroupLooks groupLooks;
  std::vector<std::size_t> unlisted;
  for (std::size_t number = 0; number < list.size(); ++number) {
    FlatPlace& place = groups.places[number];
    if (!flats.IsShown(number)) continue;
    if (inRange[number]) {
      place.role = FlatRole::kAnimated;
      continue;
    }
    const std::string_view name = Stored(list[number].name);
    if (const std::optional<FlatListing> listing = ListingOf(name)) {
      if (listing->stay) {
        place = {FlatRole::kStays, {}, *listing->stay};
        continue;
      }
      place = {FlatRole::kGrouped, *listing->group, {}};
      for (std::size_t g = 0; g < kSurfaceGroups.size(); ++g) {
        if (kSurfaceGroups[g] == place.group && looks[number]) {
          groupLooks[g].push_back(*looks[number]);
        }
      }
    } else if (const std::optional<FlatPlace> byName = PlaceByName(name)) {
      place = *byName;
    } else {
      unlisted.push_back(number);
    }
  }
  // Placed once every table flat's look is known.
  for (const std::size_t number : unlisted) {
    FlatPlace& place = groups.places[number];
    const std::optional<FlatGroupId> group =
        looks[number] ? NearestSurfaceGroup(*looks[number], groupLooks)
                      : std::nullopt;
    if (group) {
      place = {FlatRole::kGrouped, *group, {}};
    } else {
      place.role = FlatRole::kWithoutLook;
      ++groups.withoutLook;
    }
  }
  return groups;
}

}  // namespace kv
