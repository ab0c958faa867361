// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/provenance_lump.h"

#include <string_view>

#include "cli/kept_groups.h"
#include "cli/seed_text.h"
#include "cli/version.h"
#include "run/line_value.h"

namespace kv {
namespace {

// The last part of a path, as its line holds it.
std::string FileName(std::string_view path) {
  // Cuts after the last slash, so games/doom2.wad gives doom2.wad; a path without a slash is kept
  // whole.
  const std::size_t slash = path.find_last_of('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  return LineValue(path);
}

std::string SwitchText(std::string_view letters, const LevelSwitch& level) {
  std::string text = "-";
  text.append(letters);
  // Each number must lie in 0 to 9 to come out as one digit: letters LE with world 1 and level 3
  // give -LE13.
  text.push_back(static_cast<char>('0' + level.world));
  text.push_back(static_cast<char>('0' + level.level));
  return text;
}

// The seed has a line of its own: named here too, it would make a run and
// its repeat with the seed it named differ by this line alone.
std::string OptionsText(const Options& options) {
  std::string text;
  const auto add = [&text](std::string_view option, std::string_view value) {
    if (!text.empty()) text.push_back(' ');
    text.append(option);
    if (!value.empty()) text.append(" ").append(value);
  };
  if (options.iwad) add("--iwad", FileName(*options.iwad));
  if (options.sameSize) add("--same-size", "");
  if (options.everyTexture) add("--every-texture", "");
  if (options.sameLook) add("--same-look", "");
  if (options.flats) add("--flats", "");
  if (options.keep.any()) add("--keep", KeptGroupsText(options.keep));
  return text.empty() ? "none" : text;
}

void AppendLine(std::string& text, std::string_view key,
                std::string_view value) {
  // push_back returns nothing, so it has to end the chain.
  text.append(key).append(": ").append(value).push_back('\n');
}

}  // namespace

std::string ProvenanceText(const TimeOfDay& seed, const Options& options,
                           const RunRequest& request, std::uint64_t wadSize) {
  std::string text;
  AppendLine(text, "tool", kToolVersion);
  AppendLine(text, "seed", SeedText(seed));
  AppendLine(text, "options", OptionsText(options));
  // Earlier builds drew a look-alike by rejecting draw after draw across its
  // group, so a seed they named gives other names now: the line says which
  // draw made these maps. Runs without --same-look draw as they always did,
  // and their lump stays as it was.
  if (options.sameLook) AppendLine(text, "draw", "look-alike in one step");
  std::string levels;
  if (options.levels) {
    levels = LineValue(*options.levels);
  } else {
    levels = SwitchText("LS", request.start);
    levels.append(" ").append(SwitchText("LE", request.end));
  }
  AppendLine(text, "levels", levels);
  AppendLine(text, "wad", FileName(request.openPath));
  AppendLine(text, "wad-size", std::to_string(wadSize));
  return text;
}

}  // namespace kv
