// SPDX-License-Identifier: GPL-2.0-or-later
#include "wall_change.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "looks/colour.h"
#include "wad/sidedef_record.h"

namespace kv::tools {
namespace {

// Walks two SIDEDEFS lumps in step, so each field is compared with the one at the same offset.
// Only the length of before bounds the loop: after must be as long, which MeasureWallChange checks
// first. Counts and distances add to change, so one WallChange gathers several levels.
void CountLevel(const GameTextures& game, std::string_view before,
                std::string_view after, WallChange& change) {
  constexpr std::size_t kFields[] = {
      sidedef::kUpperTexture, sidedef::kLowerTexture, sidedef::kMiddleTexture};
  for (std::size_t record = 0; record + sidedef::kSize <= before.size();
       record += sidedef::kSize) {
    for (std::size_t field : kFields) {
      const std::string_view old = before.substr(record + field, 8);
      const std::string_view now = after.substr(record + field, 8);
      // Only the old name decides whether a field counts, so one that was empty and got filled is
      // passed over, and changed can't exceed fields.
      if (old[0] == '-') continue;
      ++change.fields;
      if (old == now) continue;
      ++change.changed;
      const int from = game.NumberOf(old);
      const int to = game.NumberOf(now);
      // The sign tests come first because both numbers index looks().
      if (from < 0 || to < 0 || !game.looks()[from].look ||
          !game.looks()[to].look) {
        ++change.withoutLook;
        continue;
      }
      const Look& a = *game.looks()[from].look;
      const Look& b = *game.looks()[to].look;
      // The two lists grow together, so the same index in both means the same field, and each ends
      // up changed - withoutLook long.
      change.colourDistances.push_back(ColourDistance(a.mean, b.mean));
      change.lookDistances.push_back(LookDistance(a, b));
    }
  }
}

}  // namespace

WallChange MeasureWallChange(GameTextures& before, OpenWad& after) {
  std::map<std::string, std::string> afterLevels;
  for (LevelSidedefs& level : ReadEveryLevel(after)) {
    // Where a level name occurs twice in after, the last one stands.
    afterLevels[level.level] = std::move(level.bytes);
  }
  WallChange change;
  for (const LevelSidedefs& level : ReadEveryLevel(before.wad())) {
    const auto found = afterLevels.find(level.level);
    if (found == afterLevels.end()) continue;  // a level the run left out
    if (found->second.size() != level.bytes.size()) {
      throw std::runtime_error(level.level + "'s SIDEDEFS changed its size");
    }
    CountLevel(before, level.bytes, found->second, change);
  }
  return change;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  // values is a copy, so the caller's list keeps its order.
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle]
                           : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace kv::tools
