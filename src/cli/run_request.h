// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_CLI_RUN_REQUEST_H_
#define KVELLAN6_CLI_RUN_REQUEST_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/options.h"
#include "levels/level_lookup.h"
#include "wad/wad_directory.h"

namespace kv {

// The chosen levels as the WAD holds them.
struct ChosenLevels {
  // Each found and checked, in the order they are rewritten; never empty.
  std::vector<LevelLump> levels;
  // Lines for standard error about levels left as they are.
  std::vector<std::string> notes;
};

// The levels a run is asked to rewrite: a range of the fixed switches, or
// the names of --levels.
class LevelSelection {
 public:
  virtual ~LevelSelection() = default;
  // Throws UserFault("INVALID LEVEL SPECIFIED") for switches that choose no
  // range; a --levels LIST was checked when the options were read.
  virtual void Validate() const = 0;
  // Throws the WAD's fault for a chosen level that it lacks or cannot give,
  // and UserFault("NO LEVELS IN WAD") where --levels all finds none.
  virtual ChosenLevels RequireIn(const WadDirectory& directory) const = 0;
};

// What the words after the options ask of the run.
struct RunRequest {
  std::unique_ptr<const LevelSelection> levels;
  // START and END as the screen shows them before the WAD is read: the
  // switches' digits as they were read, or the first and the last level
  // named; blanks (kNotYetKnown) for --levels all, whose levels only the
  // WAD knows.
  LevelSwitch start;
  LevelSwitch end;
  // The path as the screen shows it, and as it is opened.
  std::string shownPath;
  std::string openPath;
  // The --levels LIST as given, for the screen's row of the levels; none
  // for the switches, which the START/END table shows as the original did.
  std::optional<std::string> namedLevels;
};

// The fixed switches and the path read from commandTail; or with --levels
// its LIST, and commandTail, the one word after the options, as the path.
RunRequest ReadRunRequest(const std::string& commandTail,
                          const Options& options);

}  // namespace kv

#endif  // KVELLAN6_CLI_RUN_REQUEST_H_
