// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/level_list.h"

#include <optional>
#include <set>
#include <string>

#include "base/ascii.h"
#include "run/option_parser.h"

namespace kv {
namespace {

bool IsDigit(char c, char lowest) { return c >= lowest && c <= '9'; }

std::optional<NamedLevel> ParseLevelName(std::string_view text) {
  const std::string name = UpperCaseAscii(text);
  if (name.size() == 4 && name[0] == 'E' && IsDigit(name[1], '1') &&
      name[2] == 'M' && IsDigit(name[3], '1')) {
    const int world = name[1] - '0';
    const int level = name[3] - '0';
    return NamedLevel{LevelKind::kEpisode,
                      kLevelsPerWorld * (world - 1) + level};
  }
  if (name.size() == 5 && name.starts_with("MAP") && IsDigit(name[3], '0') &&
      IsDigit(name[4], '0')) {
    const int number = (name[3] - '0') * 10 + (name[4] - '0');
    if (number >= 1) return NamedLevel{LevelKind::kMap, number};
  }
  return std::nullopt;
}

// "option '--levels': 'MAP00' is no level ...", built by appending: GCC 12
// at -O3 takes operator+ on a temporary for an overlapping copy and warns.
[[noreturn]] void ThrowListFault(std::string_view item, std::string_view what) {
  std::string message = "option '--levels': '";
  message.append(item).append("' ").append(what);
  throw UsageFault(message);
}

NamedLevel RequireLevelName(std::string_view text) {
  const std::optional<NamedLevel> level = ParseLevelName(text);
  if (!level)
    ThrowListFault(text, "is no level (E1M1 to E9M9, MAP01 to MAP99)");
  return *level;
}

// One item: a name, or a range of two names joined by a dash.
void AddItem(std::string_view item, LevelList& list,
             std::set<NamedLevel>& named) {
  if (UpperCaseAscii(item) == "ALL") {
    list.all = true;
    return;
  }
  const std::size_t dash = item.find('-');
  const NamedLevel first = RequireLevelName(item.substr(0, dash));
  if (dash == std::string_view::npos) {
    named.insert(first);
    return;
  }
  const NamedLevel last = RequireLevelName(item.substr(dash + 1));
  if (first.kind != last.kind)
    ThrowListFault(item, "joins levels of two kinds");
  if (first.number > last.number) ThrowListFault(item, "runs backwards");
  for (int number = first.number; number <= last.number; ++number) {
    named.insert({first.kind, number});
  }
}

}  // namespace

// Mended (levels-option): the original took only the two fixed switches,
// which never reach MAP82 to MAP99 and name no level as players know it; a
// LIST names levels by their own names.
LevelList ParseLevelList(std::string_view list) {
  LevelList levels;
  std::set<NamedLevel> named;
  for (std::size_t start = 0;;) {
    const std::size_t comma = list.find(',', start);
    const std::string_view item = list.substr(start, comma - start);
    if (item.empty()) {
      std::string message = "option '--levels' has an empty item: '";
      message.append(list).append("'");
      throw UsageFault(message);
    }
    AddItem(item, levels, named);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  levels.named.assign(named.begin(), named.end());
  return levels;
}

}  // namespace kv
