// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/options.h"

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/command_tail.h"
#include "cli/kept_groups.h"
#include "cli/level_list.h"
#include "cli/seed_text.h"

namespace kv {
namespace {

void ReadSeedOption(std::string_view value, Options& options) {
  options.seed = ReadSeed(value);
}

void ReadKeepOption(std::string_view value, Options& options) {
  options.keep |= ReadKeptGroups(value);
}

// The run that keeps a room's look: every texture of the list may change,
// each into one that looks like it and has its size, and the floors and
// ceilings too. Not the default, which is the original's table and groups.
void SetBlendOptions(Options& options) {
  options.everyTexture = true;
  options.sameLook = true;
  options.sameSize = true;
  options.flats = true;
}

constexpr Option<Options> kOptions[] = {
    {"help", 'h', &Options::help},
    {"version", '\0', &Options::version},
    {"output", 'o', &Options::output},
    {"iwad", '\0', &Options::iwad},
    {"same-size", '\0', &Options::sameSize},
    {"every-texture", '\0', &Options::everyTexture},
    {"same-look", '\0', &Options::sameLook},
    {"flats", '\0', &Options::flats},
    {"blend", '\0', SetBlendOptions},
    {"seed", '\0', ReadSeedOption},
    {"levels", '\0', &Options::levels},
    {"keep", '\0', ReadKeepOption, true},
    {"dry-run", 'n', &Options::dryRun},
    {"report", '\0', &Options::report},
    {"list", '\0', &Options::list},
};

// With --levels there are no fixed columns to read: the one word after the
// options is the path, whatever it holds.
std::string OnlyThePath(std::span<const std::string> words) {
  for (const std::string& word : words) {
    if (LooksLikeLevelSwitch(word)) {
      ThrowUsageFault("option '--levels' and the switch ", word,
                      " both choose the levels");
    }
  }
  if (words.empty()) throw UsageFault("missing FILE after the options");
  if (words.size() > 1) ThrowUsageFault("extra operand ", words[1], "");
  return words.front();
}

// LIST and the words that follow it joined with commas, as "E1M1,E1M2"
// for "E1M1 E1M2"; a comma at a blank stays one.
std::string JoinedWithCommas(std::string_view list,
                             std::span<const std::string> words) {
  std::string joined(list);
  for (const std::string& word : words) {
    if (!joined.ends_with(',') && !word.starts_with(',')) joined.push_back(',');
    joined.append(word);
  }
  return joined;
}

// Where a blank cut the LIST, so that its items stand as words of their own
// ("--levels E1M1 E1M2 x.wad", "--levels E1M1, E1M2 x.wad"): a refusal that
// shows it joined. The last word is FILE, unless a comma at the blank shows
// that it belongs to LIST too.
void RefuseListCutByBlanks(std::string_view list,
                           std::span<const std::string> rest) {
  std::vector<std::span<const std::string>> readings;
  if (rest.size() >= 2) readings.push_back(rest.first(rest.size() - 1));
  if (!rest.empty() && (list.ends_with(',') || rest.front().starts_with(','))) {
    readings.push_back(rest);
  }
  for (const std::span<const std::string> items : readings) {
    const std::string joined = JoinedWithCommas(list, items);
    // Words that are no levels are refused for what they are.
    if (!NamesLevels(joined)) continue;
    std::string message = "option '--levels': a blank stands inside LIST '";
    message.append(list);
    for (const std::string& word : items) message.append(" ").append(word);
    message.append("'; join its items with commas, as --levels ")
        .append(joined);
    throw UsageFault(message);
  }
}

}  // namespace

DrawOptions DrawOptionsOf(const Options& options) {
  return {options.everyTexture ? DrawnNames::kEveryTexture
                               : DrawnNames::kTableNames,
          options.sameSize ? SizeRule::kSameSize : SizeRule::kAnySize,
          options.sameLook ? LookRule::kSameLook : LookRule::kAnyLook};
}

Arguments ParseArguments(std::span<const std::string> words) {
  Arguments arguments;
  const std::size_t taken = ReadOptions(
      words, std::span<const Option<Options>>(kOptions), arguments.options);
  const std::span<const std::string> rest = words.subspan(taken);
  // A listing names its FILE as the option's value, and runs nothing.
  if (arguments.options.list) {
    if (!rest.empty()) ThrowUsageFault("extra operand ", rest.front(), "");
    return arguments;
  }
  if (!arguments.options.levels) {
    arguments.commandTail = FormCommandTail(rest);
    return arguments;
  }
  // A LIST that names no level is refused here, before anything is opened;
  // the run reads it again, knowing it is good.
  RefuseListCutByBlanks(*arguments.options.levels, rest);
  ParseLevelList(*arguments.options.levels);
  arguments.commandTail = OnlyThePath(rest);
  return arguments;
}

}  // namespace kv
