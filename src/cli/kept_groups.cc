// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/kept_groups.h"

#include <cstddef>
#include <optional>

#include "base/ascii.h"
#include "cli/option_parser.h"

namespace kv {
namespace {

constexpr std::size_t kGroupCount = textureGroups.size() + flatGroups.size();

// The name of the group of that number, from 0: the walls', then the
// flats'.
std::string_view NameOf(std::size_t number) {
  return number < textureGroups.size()
             ? textureGroups[number].name
             : flatGroups[number - textureGroups.size()].name;
}

// The number, from 0, of the group an item names, if any. A name is taken
// in either case, as a level's name is.
std::optional<std::size_t> GroupNamed(std::string_view item) {
  const std::string upper = UpperCaseAscii(item);
  for (std::size_t number = 0; number < kGroupCount; ++number) {
    if (upper == UpperCaseAscii(NameOf(number)) ||
        item == std::to_string(number + 1)) {
      return number;
    }
  }
  return std::nullopt;
}

// What an item may be, for the line that refuses one.
std::string EveryGroup() {
  std::string text = "; the groups are";
  for (std::size_t number = 0; number < kGroupCount; ++number) {
    text.append(" ").append(NameOf(number)).append(",");
  }
  text.append(" or their numbers 1-").append(std::to_string(kGroupCount));
  return text;
}

}  // namespace

KeptGroups ReadKeptGroups(std::string_view list) {
  KeptGroups groups;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string_view item = list.substr(start, comma - start);
    const std::optional<std::size_t> number = GroupNamed(item);
    if (!number) {
      ThrowUsageFault("option '--keep' names no group ", item, EveryGroup());
    }
    if (*number < textureGroups.size()) {
      groups.walls.set(*number);
    } else {
      groups.flats.set(*number - textureGroups.size());
    }
    if (comma == std::string_view::npos) return groups;
    start = comma + 1;
  }
}

std::string KeptGroupsText(const KeptGroups& groups) {
  std::string text;
  for (std::size_t number = 0; number < kGroupCount; ++number) {
    const bool kept = number < textureGroups.size()
                          ? groups.walls[number]
                          : groups.flats[number - textureGroups.size()];
    if (!kept) continue;
    if (!text.empty()) text.push_back(',');
    text.append(NameOf(number));
  }
  return text;
}

}  // namespace kv
