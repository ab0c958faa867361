// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/kept_groups.h"

#include <cstddef>
#include <optional>

#include "base/ascii.h"
#include "cli/option_parser.h"

namespace kv {
namespace {

// The place in textureGroups of the group an item names, if any. A name is
// taken in either case, as a level's name is.
std::optional<std::size_t> GroupNamed(std::string_view item) {
  const std::string upper = UpperCaseAscii(item);
  for (std::size_t g = 0; g < textureGroups.size(); ++g) {
    if (upper == UpperCaseAscii(textureGroups[g].name) ||
        item == std::to_string(g + 1)) {
      return g;
    }
  }
  return std::nullopt;
}

// What an item may be, for the line that refuses one.
std::string EveryGroup() {
  std::string text = "; the groups are";
  for (const TextureGroup& group : textureGroups) {
    text.append(" ").append(group.name).append(",");
  }
  text.append(" or their numbers 1-")
      .append(std::to_string(textureGroups.size()));
  return text;
}

}  // namespace

TextureGroupSet ReadKeptGroups(std::string_view list) {
  TextureGroupSet groups;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string_view item = list.substr(start, comma - start);
    const std::optional<std::size_t> group = GroupNamed(item);
    if (!group) {
      ThrowUsageFault("option '--keep' names no group ", item, EveryGroup());
    }
    groups.set(*group);
    if (comma == std::string_view::npos) return groups;
    start = comma + 1;
  }
}

std::string KeptGroupsText(const TextureGroupSet& groups) {
  std::string text;
  for (std::size_t g = 0; g < textureGroups.size(); ++g) {
    if (!groups[g]) continue;
    if (!text.empty()) text.push_back(',');
    text.append(textureGroups[g].name);
  }
  return text;
}

}  // namespace kv
