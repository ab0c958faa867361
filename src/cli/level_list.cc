// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/level_list.h"

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "base/ascii.h"
#include "cli/option_parser.h"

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

// "option '--levels': 'MAP00' is no level ...".
std::string ItemRefusal(std::string_view item, std::string_view what) {
  std::string message = "option '--levels': '";
  message.append(item).append("' ").append(what);
  return message;
}

constexpr char kNoLevel[] = "is no level (E1M1 to E9M9, MAP01 to MAP99)";

// One item, a name or a range of two names joined by a dash, added to the
// list; or why it cannot be.
std::optional<std::string> AddItem(std::string_view item, LevelList& list,
                                   std::set<NamedLevel>& named) {
  if (UpperCaseAscii(item) == "ALL") {
    list.all = true;
    return std::nullopt;
  }
  const std::size_t dash = item.find('-');
  const std::string_view firstName = item.substr(0, dash);
  const std::optional<NamedLevel> first = ParseLevelName(firstName);
  if (!first) return ItemRefusal(firstName, kNoLevel);
  if (dash == std::string_view::npos) {
    named.insert(*first);
    return std::nullopt;
  }
  const std::string_view lastName = item.substr(dash + 1);
  const std::optional<NamedLevel> last = ParseLevelName(lastName);
  if (!last) return ItemRefusal(lastName, kNoLevel);
  if (first->kind != last->kind) {
    return ItemRefusal(item, "joins levels of two kinds");
  }
  if (first->number > last->number) return ItemRefusal(item, "runs backwards");
  for (int number = first->number; number <= last->number; ++number) {
    named.insert({first->kind, number});
  }
  return std::nullopt;
}

// The levels the list names, or why it names none.
struct ListReading {
  LevelList levels;
  std::optional<std::string> refusal;
};

ListReading ReadLevelList(std::string_view list) {
  ListReading reading;
  std::set<NamedLevel> named;
  for (std::size_t start = 0;;) {
    const std::size_t comma = list.find(',', start);
    const std::string_view item = list.substr(start, comma - start);
    if (item.empty()) {
      std::string message = "option '--levels' has an empty item: '";
      message.append(list).append("'");
      reading.refusal = message;
      return reading;
    }
    reading.refusal = AddItem(item, reading.levels, named);
    if (reading.refusal) return reading;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  reading.levels.named.assign(named.begin(), named.end());
  return reading;
}

}  // namespace

// Mended (levels-option): the original took only the two fixed switches,
// which never reach MAP82 to MAP99 and name no level as players know it; a
// LIST names levels by their own names.
LevelList ParseLevelList(std::string_view list) {
  ListReading reading = ReadLevelList(list);
  if (reading.refusal) throw UsageFault(*reading.refusal);
  return std::move(reading.levels);
}

bool NamesLevels(std::string_view list) { return !ReadLevelList(list).refusal; }

}  // namespace kv
