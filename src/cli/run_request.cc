// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/run_request.h"

#include <optional>
#include <set>
#include <utility>

#include "base/fault.h"
#include "cli/level_list.h"
#include "cli/switch_slip.h"

namespace kv {
namespace {

// World x level y to world x' level y' in play order, each level ExMy, or
// MAPnn where the WAD has no ExMy of that number. The command tail it was
// read from, and the output, tell a slip in the switches.
class SwitchRange : public LevelSelection {
 public:
  SwitchRange(CommandLine commandLine, std::string commandTail,
              std::optional<std::string> output)
      : commandLine_(std::move(commandLine)),
        commandTail_(std::move(commandTail)),
        output_(std::move(output)) {}

  void Validate() const override {
    if (!IsValidRange(commandLine_)) {
      throw UserFault(kInvalidLevelText, {}, SlipHint(commandTail_, output_));
    }
  }

  ChosenLevels RequireIn(const WadDirectory& directory) const override {
    return {RequireLevelRange(directory, PlayOrder(commandLine_.start),
                              PlayOrder(commandLine_.end)),
            {}};
  }

 private:
  CommandLine commandLine_;
  std::string commandTail_;
  std::optional<std::string> output_;
};

std::string UdmfNote(const std::vector<NamedLevel>& levels) {
  std::string note = "note: UDMF levels left as they are:";
  for (const NamedLevel& level : levels) {
    note.append(&level == &levels.front() ? " " : ", ").append(NameOf(level));
  }
  return note;
}

// The levels named by --levels, each by its own name, and with "all" every
// level the WAD holds.
class NamedLevels : public LevelSelection {
 public:
  explicit NamedLevels(LevelList list) : list_(std::move(list)) {}

  void Validate() const override {}

  ChosenLevels RequireIn(const WadDirectory& directory) const override {
    if (!list_.all) return {RequireNamedLevels(directory, list_.named), {}};
    const LevelsInWad inWad = ListLevels(directory);
    std::set<NamedLevel> wanted(list_.named.begin(), list_.named.end());
    wanted.insert(inWad.levels.begin(), inWad.levels.end());
    // A UDMF level has no SIDEDEFS to rewrite: "all" passes over it, and a
    // name is refused for it as ever.
    std::vector<NamedLevel> passedOver;
    for (const NamedLevel& level : inWad.udmfLevels) {
      if (!wanted.contains(level)) passedOver.push_back(level);
    }
    if (wanted.empty() && !passedOver.empty()) {
      // Nothing but UDMF levels: the first is refused as if named.
      wanted.insert(passedOver.front());
    }
    if (wanted.empty()) throw UserFault("NO LEVELS IN WAD");
    const std::vector<NamedLevel> levels(wanted.begin(), wanted.end());
    ChosenLevels chosen{RequireNamedLevels(directory, levels), {}};
    if (!passedOver.empty()) chosen.notes.push_back(UdmfNote(passedOver));
    return chosen;
  }

 private:
  LevelList list_;
};

RunRequest SwitchRequest(const std::string& commandTail,
                         const std::optional<std::string>& output) {
  CommandLine commandLine = ParseCommandLine(commandTail);
  RunRequest request{nullptr,
                     commandLine.start,
                     commandLine.end,
                     commandLine.shownPath,
                     commandLine.openPath,
                     std::nullopt};
  request.levels = std::make_unique<SwitchRange>(std::move(commandLine),
                                                 commandTail, output);
  return request;
}

// There are no fixed columns to read: the path is the word as typed.
RunRequest NamedRequest(const std::string& levels, const std::string& path) {
  LevelList list = ParseLevelList(levels);
  LevelSwitch start{kNotYetKnown, kNotYetKnown};
  LevelSwitch end = start;
  if (!list.all) {
    start = SwitchAt(list.named.front().number);
    end = SwitchAt(list.named.back().number);
  }
  return {std::make_unique<NamedLevels>(std::move(list)),
          start,
          end,
          ShownPath(path),
          path,
          levels};
}

}  // namespace

RunRequest ReadRunRequest(const std::string& commandTail,
                          const Options& options) {
  if (!options.levels) return SwitchRequest(commandTail, options.output);
  return NamedRequest(*options.levels, commandTail);
}

}  // namespace kv
