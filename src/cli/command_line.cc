// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/command_line.h"

#include "base/ascii.h"
#include "levels/level_lookup.h"

namespace kv {
namespace {

// The columns of the fixed command line (1-based): "-LSxy -LExy path".
// Kept from the original (fixed-columns): the switches are read in fixed
// columns, so a digit left out shifts every later column, and columns 1, 6
// and 7 are never looked at: "/LS11 /LE11" works.
constexpr int kStartLetters = 2;
constexpr int kEndLetters = 8;
constexpr int kPathSeparator = 12;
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

}  // namespace

std::string ShownPath(std::string_view path) {
  return TrimTrailingBlanks(UpperCaseAscii(path.substr(0, kShownPathLength)));
}

int PlayOrder(const LevelSwitch& levelSwitch) {
  return kLevelsPerWorld * (levelSwitch.world - 1) + levelSwitch.level;
}

LevelSwitch SwitchAt(int playOrder) {
  return {(playOrder - 1) / kLevelsPerWorld + 1,
          (playOrder - 1) % kLevelsPerWorld + 1};
}

bool LooksLikeLevelSwitch(std::string_view word) {
  return word.size() >= 3 && word.size() <= 6 &&
         (word[0] == '-' || word[0] == '/') && UpperCaseAscii(word[1]) == 'L' &&
         (UpperCaseAscii(word[2]) == 'S' || UpperCaseAscii(word[2]) == 'E');
}

LevelSwitch ParseLevelSwitch(std::string_view commandTail,
                             std::string_view letters, int column) {
  if (UpperCaseAscii(CharacterAt(commandTail, column)) != letters[0] ||
      UpperCaseAscii(CharacterAt(commandTail, column + 1)) != letters[1]) {
    return LevelSwitch{};
  }
  LevelSwitch levelSwitch;
  levelSwitch.world = NumericValue(CharacterAt(commandTail, column + 2));
  levelSwitch.level = NumericValue(CharacterAt(commandTail, column + 3));
  return levelSwitch;
}

CommandLine ParseCommandLine(std::string_view commandTail) {
  CommandLine commandLine;
  commandLine.start = ParseLevelSwitch(commandTail, "LS", kStartLetters);
  commandLine.end = ParseLevelSwitch(commandTail, "LE", kEndLetters);
  commandLine.pathGlued =
      commandTail.size() >= static_cast<std::size_t>(kPathSeparator) &&
      CharacterAt(commandTail, kPathSeparator) != ' ';
  const std::string_view path = PathColumns(commandTail);
  commandLine.shownPath = ShownPath(path);
  // Mended (path-as-typed): Linux file names are case-sensitive and long,
  // and may end in a blank: the file opened is the path as typed and whole,
  // though the screen shows the original's 30 upper-case characters without
  // trailing blanks (and the command tail keeps a carriage return).
  commandLine.openPath = std::string(path);
  return commandLine;
}

bool IsValidRange(const CommandLine& commandLine) {
  const LevelSwitch& start = commandLine.start;
  const LevelSwitch& end = commandLine.end;
  // Mended (start-after-end): the original took a world digit of 0 or 4 to
  // 9 for world 3 and compared only the level digits, so a start in a later
  // world passed and its level loop never met the end; such a range is
  // refused. A world digit of 0 names no world (see RequireLevel).
  // Mended (blank-before-path): the original never looked at column 12, so
  // "-LE11Xok.wad" opened ok.wad, a file not typed; columns 1, 6 and 7 stay
  // unchecked, and "/LS11 /LE11" keeps working.
  // Mended (cross-world-ranges): the original compared the level digits
  // alone and refused a range that enters the next world at a lower level
  // digit (-LS19 -LE21, E1M9 to E2M1); a range is valid when its start does
  // not come after its end in play order.
  return start.world != 0 && end.world != 0 && start.level != 0 &&
         end.level != 0 && PlayOrder(start) <= PlayOrder(end) &&
         !commandLine.pathGlued;
}

}  // namespace kv
