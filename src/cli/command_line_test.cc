// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/command_line.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

struct SwitchCase {
  const char* commandTail;
  int startWorld, startLevel, startOrder;
  int endWorld, endLevel, endOrder;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << '"' << c.commandTail << '"';
}

class LevelSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(LevelSwitchTest, ReadsDigitsFromFixedColumns) {
  const SwitchCase& c = GetParam();
  const CommandLine commandLine = ParseCommandLine(c.commandTail);
  EXPECT_EQ(commandLine.start.world, c.startWorld);
  EXPECT_EQ(commandLine.start.level, c.startLevel);
  EXPECT_EQ(PlayOrder(commandLine.start), c.startOrder);
  EXPECT_EQ(commandLine.end.world, c.endWorld);
  EXPECT_EQ(commandLine.end.level, c.endLevel);
  EXPECT_EQ(PlayOrder(commandLine.end), c.endOrder);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, LevelSwitchTest,
    ::testing::Values(SwitchCase{"-LS11 -LE21 DOOM.WAD", 1, 1, 1, 2, 1, 10},
                      SwitchCase{"-LS11 -LE39 DOOM.WAD", 1, 1, 1, 3, 9, 27},
                      SwitchCase{"-LS31 -LE39 X", 3, 1, 19, 3, 9, 27},
                      SwitchCase{"-ls19 -le21 x", 1, 9, 9, 2, 1, 10},
                      // Every world digit names its own world.
                      SwitchCase{"-LS41 -LE45 X", 4, 1, 28, 4, 5, 32},
                      SwitchCase{"-LS11 -LE49 X", 1, 1, 1, 4, 9, 36},
                      SwitchCase{"-LS51 -LE99 X", 5, 1, 37, 9, 9, 81},
                      SwitchCase{"-LS01 -LE92 X", 0, 1, -8, 9, 2, 74},
                      // Columns 1, 6, 7 and 12 are never looked at.
                      SwitchCase{"xLS12yzLE13 X", 1, 2, 2, 1, 3, 3},
                      // A missing digit shifts every later column.
                      SwitchCase{"-LS1 -LE21 X", 1, 0, 0, 0, 0, -9},
                      SwitchCase{"-LSA1 -LE2B X", 0, 1, -8, 2, 0, 9},
                      // Letters out of place leave the switch at zero.
                      SwitchCase{"-LE11 -LS21 X", 0, 0, -9, 0, 0, -9},
                      SwitchCase{"", 0, 0, -9, 0, 0, -9},
                      SwitchCase{"-LS1", 1, 0, 0, 0, 0, -9}));

TEST(WadPathTest, ScreenShowsUpperCaseFirstThirtyAndFileIsOpenedAsTyped) {
  const CommandLine commandLine = ParseCommandLine(
      "-LS11 -LE21 /home/player/wads/a-very-long-name/freedoom1.wad");
  EXPECT_EQ(commandLine.shownPath, "/HOME/PLAYER/WADS/A-VERY-LONG-");
  EXPECT_EQ(commandLine.openPath,
            "/home/player/wads/a-very-long-name/freedoom1.wad");
}

// A Linux name may begin or end in blanks, or hold any byte but NUL and
// "/": the file opened is exactly the one typed, and only the screen's
// copy loses its trailing blanks.
TEST(WadPathTest, OpensThePathAsTypedBlanksAndControlBytesIncluded) {
  struct PathCase {
    const char* commandTail;
    const char* shown;
    const char* opened;
  };
  const PathCase cases[] = {
      {"-LS11 -LE21  doom.wad   ", " DOOM.WAD", " doom.wad   "},
      {"-LS11 -LE11 trail.wad ", "TRAIL.WAD", "trail.wad "},
      {"-LS11 -LE11 v.wad\rold", "V.WAD\rOLD", "v.wad\rold"},
  };
  for (const PathCase& c : cases) {
    const CommandLine commandLine = ParseCommandLine(c.commandTail);
    EXPECT_EQ(commandLine.shownPath, c.shown) << c.commandTail;
    EXPECT_EQ(commandLine.openPath, c.opened) << c.commandTail;
  }
}

TEST(WadPathTest, ShortCommandLineGivesEmptyPath) {
  EXPECT_EQ(ParseCommandLine("-LS11 -LE21").shownPath, "");
  EXPECT_EQ(ParseCommandLine("-LS11 -LE21 ").openPath, "");
}

TEST(WadPathTest, CutAtThirtyThenTrimmed) {
  // The 30 shown characters end in blanks, which go; the opened path keeps
  // what follows them.
  const CommandLine commandLine =
      ParseCommandLine("-LS11 -LE21 abcdefghijklmnopqrstuvwxy     z");
  EXPECT_EQ(commandLine.shownPath, "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(commandLine.openPath, "abcdefghijklmnopqrstuvwxy     z");
}

struct ValidationCase {
  const char* commandTail;
  bool accepted;
};

void PrintTo(const ValidationCase& c, std::ostream* os) {
  *os << '"' << c.commandTail << '"';
}

class IsValidRangeTest : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(IsValidRangeTest, AcceptsOnlyARangeInPlayOrder) {
  EXPECT_EQ(IsValidRange(ParseCommandLine(GetParam().commandTail)),
            GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, IsValidRangeTest,
    ::testing::Values(ValidationCase{"-LS11 -LE21 X", true},
                      ValidationCase{"-LS11 -LE39 X", true},
                      ValidationCase{"-LS23 -LE23 X", true},
                      // Worlds 4 to 9 are worlds of their own.
                      ValidationCase{"-LS11 -LE49 X", true},
                      ValidationCase{"-LS11 -LE45 X", true},
                      ValidationCase{"-LS34 -LE56 X", true},
                      ValidationCase{"-LS99 -LE99 X", true},
                      // World 0, or a world that is no digit, is none.
                      ValidationCase{"-LS01 -LE39 X", false},
                      ValidationCase{"-LS11 -LE01 X", false},
                      ValidationCase{"-LSX1 -LE39 X", false},
                      ValidationCase{"-LS11 -LE 9 X", false},
                      // A range may enter the next world at a lower
                      // level digit: E1M9 to E2M1, MAP05 to MAP12.
                      ValidationCase{"-LS19 -LE21 X", true},
                      ValidationCase{"-LS15 -LE23 X", true},
                      ValidationCase{"-LS36 -LE54 X", true},
                      // A start after the end in play order is refused.
                      ValidationCase{"-LS21 -LE11 X", false},
                      ValidationCase{"-LS31 -LE29 X", false},
                      ValidationCase{"-LS51 -LE39 X", false},
                      ValidationCase{"-LS10 -LE21 X", false},
                      ValidationCase{"-LS11 -LE20 X", false},
                      ValidationCase{"-LS1 -LE21 X", false},
                      // Column 12 must part the path from the end switch;
                      // columns 1, 6 and 7 are never looked at.
                      ValidationCase{"-LS11 -LE11Xok.wad", false},
                      ValidationCase{"-LS11 -LE11/ok.wad", false},
                      ValidationCase{"/LS11 /LE11 ok.wad", true},
                      ValidationCase{"xLS11yzLE11 ok.wad", true},
                      ValidationCase{"-LS11 -LE11", true},
                      ValidationCase{"/H ", false}, ValidationCase{"", false}));

}  // namespace
}  // namespace kv
