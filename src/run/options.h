#ifndef KVELLAN6_RUN_OPTIONS_H_
#define KVELLAN6_RUN_OPTIONS_H_

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "textures/clock.h"
#include "run/option_parser.h"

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
  // The time of day the draws' clock starts at; without it, the real time
  // of day when the run starts.
  std::optional<TimeOfDay> seed;
};

// The words the shell hands over after the program name, taken apart.
struct Arguments {
  Options options;
  // The words after the options: the fixed switches and the path, which
  // form the command tail.
  std::vector<std::string> commandWords;
};

// Throws UsageFault as ReadOptions does.
Arguments ParseArguments(std::span<const std::string> words);

}  // namespace kv

#endif  // KVELLAN6_RUN_OPTIONS_H_
