#ifndef KVELLAN6_RUN_COMMAND_LINE_H_
#define KVELLAN6_RUN_COMMAND_LINE_H_

#include <string>
#include <string_view>

namespace kv {

// One level switch as read from its fixed columns: the world and level digits
// (0 when the switch is missing or a character is not a digit) and the index
// of the level's place in play order n = 9 (world - 1) + level, counted from
// the end: index = 27 - n, so world 1 level 1 is 26 and world 3 level 9 is 0.
struct LevelSwitch {
  int world = 0;
  int level = 0;
  int index = 0;
};

// What the command line gives the run.
struct CommandLine {
  LevelSwitch start;
  LevelSwitch end;
  // The path as the screen shows it: upper-cased, at most 30 characters,
  // trailing blanks removed.
  std::string wadPath;
  // The path of the file that is opened: as typed, whole.
  std::string openPath;
};

// Reads the switch whose letters stand at the given 1-based column of
// commandTail; letters that are not there leave the switch at zero.
LevelSwitch ParseLevelSwitch(std::string_view commandTail,
                             std::string_view letters, int column);

// Reads both switches and the path from commandTail, the arguments as typed.
CommandLine ParseCommandLine(std::string_view commandTail);

// Throws UserFault("INVALID LEVEL SPECIFIED") for a level digit of 0, a start
// level above the end level, or a start after the end in play order.
void ValidateLevels(const CommandLine& commandLine);

}  // namespace kv

#endif  // KVELLAN6_RUN_COMMAND_LINE_H_
