#include "run/command_line.h"

#include "base/ascii.h"
#include "base/fault.h"

namespace kv {
namespace {

// The columns of the fixed command line (1-based): "-LSxy -LExy path".
constexpr int kStartLetters = 2;
constexpr int kEndLetters = 8;
constexpr int kPathColumn = 13;
constexpr std::size_t kShownPathLength = 30;

// The character at a 1-based column, or NUL past the end.
char CharacterAt(std::string_view text, int column) {
  const auto index = static_cast<std::size_t>(column - 1);
  return index < text.size() ? text[index] : '\0';
}

// A digit gives its value; anything else, a column past the end included,
// gives 0.
int NumericValue(char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; }

// The world digit is never checked: 0 and 4 to 9 count as world 3, as they
// always have.
int LevelIndex(int world, int level) {
  switch (world) {
    case 1:
      return 27 - level;
    case 2:
      return 18 - level;
    default:
      return 9 - level;
  }
}

std::string TrimTrailingBlanks(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view()
                                                   : text.substr(0, end + 1));
}

std::string_view PathColumns(std::string_view commandTail) {
  const auto start = static_cast<std::size_t>(kPathColumn - 1);
  return start < commandTail.size() ? commandTail.substr(start)
                                    : std::string_view();
}

// The order in play: 1 for world 1 level 1, 27 for world 3 level 9.
int PlayOrder(const LevelSwitch& levelSwitch) { return 27 - levelSwitch.index; }

}  // namespace

LevelSwitch ParseLevelSwitch(std::string_view commandTail,
                             std::string_view letters, int column) {
  if (UpperCaseAscii(CharacterAt(commandTail, column)) != letters[0] ||
      UpperCaseAscii(CharacterAt(commandTail, column + 1)) != letters[1]) {
    return LevelSwitch{};
  }
  LevelSwitch levelSwitch;
  levelSwitch.world = NumericValue(CharacterAt(commandTail, column + 2));
  levelSwitch.level = NumericValue(CharacterAt(commandTail, column + 3));
  levelSwitch.index = LevelIndex(levelSwitch.world, levelSwitch.level);
  return levelSwitch;
}

CommandLine ParseCommandLine(std::string_view commandTail) {
  CommandLine commandLine;
  commandLine.start = ParseLevelSwitch(commandTail, "LS", kStartLetters);
  commandLine.end = ParseLevelSwitch(commandTail, "LE", kEndLetters);
  const std::string_view path = PathColumns(commandTail);
  commandLine.wadPath =
      TrimTrailingBlanks(UpperCaseAscii(path.substr(0, kShownPathLength)));
  // Linux file names are case-sensitive and long: the file opened is the
  // path as typed and whole, though the screen shows the original's 30
  // upper-case characters.
  commandLine.openPath = TrimTrailingBlanks(path);
  return commandLine;
}

void ValidateLevels(const CommandLine& commandLine) {
  const LevelSwitch& start = commandLine.start;
  const LevelSwitch& end = commandLine.end;
  // Only the level digits were compared originally, so a start in a later
  // world passed and the level loop never met its end; such a range is now
  // refused too.
  if (start.level == 0 || end.level == 0 || start.level > end.level ||
      PlayOrder(start) > PlayOrder(end)) {
    throw UserFault("INVALID LEVEL SPECIFIED");
  }
}

}  // namespace kv
