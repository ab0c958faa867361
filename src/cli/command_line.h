// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_CLI_COMMAND_LINE_H_
#define KVELLAN6_CLI_COMMAND_LINE_H_

#include <string>
#include <string_view>

#include "base/level_switch.h"

namespace kv {

// The level's place in play order, 9 (world - 1) + level: 1 for world 1
// level 1, 28 for world 4 level 1 (E4M1 or MAP28), 81 for world 9 level 9.
int PlayOrder(const LevelSwitch& levelSwitch);

// The world and level of a place in play order: 15 is world 2 level 6.
// MAP82 to MAP99, which no switch names, lie in worlds 10 and 11.
LevelSwitch SwitchAt(int playOrder);

// A word that reads as a level switch or a slip of one: a dash or a slash,
// the letters LS or LE in either case and at most three characters more
// (-LS11, /le45, -LS1, -LS111).
bool LooksLikeLevelSwitch(std::string_view word);

// What the command line gives the run.
struct CommandLine {
  LevelSwitch start;
  LevelSwitch end;
  // Column 12, between the end switch and the path, holds something other
  // than a blank: the path is glued to the switch ("-LE11Xok.wad").
  bool pathGlued = false;
  // The path as the screen shows it: upper-cased, at most 30 characters,
  // trailing blanks removed. Never opened.
  std::string shownPath;
  // The path of the file that is opened: as typed, whole, trailing blanks
  // included.
  std::string openPath;
};

// A path as the screen shows it: upper-cased, at most 30 characters,
// trailing blanks removed.
std::string ShownPath(std::string_view path);

// Reads the switch whose letters stand at the given 1-based column of
// commandTail; letters that are not there leave the switch at zero.
LevelSwitch ParseLevelSwitch(std::string_view commandTail,
                             std::string_view letters, int column);

// Reads both switches and the path from commandTail, the arguments as typed.
CommandLine ParseCommandLine(std::string_view commandTail);

inline constexpr char kInvalidLevelText[] = "INVALID LEVEL SPECIFIED";

// False for a world or level digit of 0, a start after the end in play
// order, or a path glued to the end switch: the run then stops with
// kInvalidLevelText.
bool IsValidRange(const CommandLine& commandLine);

}  // namespace kv

#endif  // KVELLAN6_CLI_COMMAND_LINE_H_
