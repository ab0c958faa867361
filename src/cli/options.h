// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_CLI_OPTIONS_H_
#define KVELLAN6_CLI_OPTIONS_H_

#include <optional>
#include <span>
#include <string>

#include "base/clock.h"
#include "cli/kept_groups.h"
#include "cli/option_parser.h"
#include "textures/draw_rule.h"
#include "textures/texture_list.h"

namespace kv {

// What the options in front of the fixed switches ask for. An option is a
// field here and one entry in the table in options.cc.
struct Options {
  bool help = false;
  bool version = false;
  // The PWAD to write the chosen levels' maps to; without it the WAD is
  // rewritten in place.
  std::optional<std::string> output;
  // The game the WAD is played over, whose texture list counts where the
  // WAD has none of its own.
  std::optional<std::string> iwad;
  // Each name is replaced only by one of the same width and height.
  bool sameSize = false;
  // Every texture of the list that counts takes part in the draw, each in
  // the group of what it does in the game.
  bool everyTexture = false;
  // Each name is replaced only by one of the names of its group that look
  // most like it.
  bool sameLook = false;
  // The floors and ceilings of the SECTORS lumps are rewritten too.
  bool flats = false;
  // The time of day the draws' clock starts at; without it, the real time
  // of day when the run starts.
  std::optional<TimeOfDay> seed;
  // The LIST of levels to rewrite, in place of the fixed switches.
  std::optional<std::string> levels;
  // The groups whose fields stay as they are; every --keep adds its own.
  KeptGroups keep;
  // Everything as in a run, but no file is written but the report.
  bool dryRun = false;
  // The file to write the table of what changed to.
  std::optional<std::string> report;
  // The WAD whose levels to print, in place of a run.
  std::optional<std::string> list;
};

// The words the shell hands over after the program name, taken apart.
struct Arguments {
  Options options;
  // What the run reads after the options: the fixed switches and the path
  // joined into the command tail, or with --levels the path alone, as
  // typed.
  std::string commandTail;
};

// What the options ask of the draw, as the draw rule reads it.
DrawOptions DrawOptionsOf(const Options& options);

// Throws UsageFault as ReadOptions does, for a --levels LIST that
// ParseLevelList refuses or one given with other words than FILE after the
// options: the fixed switches, more words, or none; and for --list with
// words after the options.
Arguments ParseArguments(std::span<const std::string> words);

}  // namespace kv

#endif  // KVELLAN6_CLI_OPTIONS_H_
