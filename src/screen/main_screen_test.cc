// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/main_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace kv {
namespace {

// The block codes stand here as literals, apart from the constants in colours.h, so a glyph
// changed there fails these tests instead of changing the expectation with it.
constexpr char kFull = static_cast<char>(219);
constexpr char kLower = static_cast<char>(220);
constexpr char kUpper = static_cast<char>(223);

// The expected colour pair of every cell of the main screen, from its layout
// table, written as the foreground and background codes.
Cell Expected(int row, int column, char character) {
  // The character is passed through unchanged; only the colours are worked out here. Background
  // codes of 8 and more stay as written (9, 11), since a cell is expected to hold the code given
  // to SetColour, not the colour it shows as.
  auto cell = [character](int fg, int bg) {
    return Cell{static_cast<std::uint8_t>(character),
                static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
  };
  // The order of these tests matters, as each relies on the ones before having returned: by the
  // time row 13 is looked at, only columns 13 to 68 of rows 4 to 13 are left.
  if (row == 1 || row >= 24) return cell(15, 5);
  if (row <= 3 || row >= 14) return cell(15, 9);
  if (column <= 12 || column >= 69) return cell(15, 9);
  if (row == 13) {
    if (column == 13) return cell(1, 11);
    if (column == 68) return cell(0, 0);
    return cell(0, 11);
  }
  // The shadow column is blue in its top cell, row 4, and black from row 5 to row 12.
  if (column == 68) return row == 4 ? cell(1, 11) : cell(0, 11);
  return cell(15, 11);
}

// The text inside starts at column 13, so a label at column 15 needs two leading blanks. It is
// padded to column 67, then come the shadow at column 68 and 12 blanks: 67 + 1 + 12 = 80. The
// resize would also cut a text longer than 55 characters without a word.
std::string PanelRow(std::string_view inside) {
  std::string row = std::string(12, ' ') + std::string(inside);
  row.resize(67, ' ');
  return row + kFull + std::string(12, ' ');
}

// GoogleTest builds a new fixture for each test, so no test sees the console another one drew on.
class MainScreenTest : public ::testing::Test {
 protected:
  TextConsole console;
};

TEST_F(MainScreenTest, EveryCharacterOfTheLayout) {
  DrawMainScreen(console, "C:\\DOOM\\DOOM.WAD", {1, 1}, {2, 9});
  const std::string blank80(80, ' ');
  // 25 + 29 + 26 = 80 cells. A title of another length needs new padding here and in
  // DrawTitleBand.
  const std::string title = std::string(25, ' ') +
                            "KORVELLANMISTRAPHONICUS V1.06" +
                            std::string(26, ' ');
  EXPECT_EQ(console.RowText(1), title);
  EXPECT_EQ(console.RowText(2), blank80);
  EXPECT_EQ(console.RowText(3), blank80);
  EXPECT_EQ(console.RowText(4), PanelRow(""));
  EXPECT_EQ(console.RowText(5),
            PanelRow(std::string(16, ' ') + " START          END"));
  // 12 + 16 blanks put the table at column 29. Each number takes three cells, " 1 ", so seven
  // blanks show between the first digit and the second "World", and the row's text ends at column
  // 50.
  EXPECT_EQ(console.RowText(6),
            PanelRow(std::string(16, ' ') + "World 1       World 2 "));
  EXPECT_EQ(console.RowText(7),
            PanelRow(std::string(16, ' ') + "Level 1       Level 9 "));
  EXPECT_EQ(console.RowText(8), PanelRow(""));
  EXPECT_EQ(console.RowText(9), PanelRow("  WAD File: C:\\DOOM\\DOOM.WAD"));
  EXPECT_EQ(console.RowText(10), PanelRow("  Status:"));
  EXPECT_EQ(console.RowText(11), PanelRow("  Errors:"));
  EXPECT_EQ(console.RowText(12), PanelRow(""));
  EXPECT_EQ(console.RowText(13), std::string(12, ' ') + kLower +
                                     std::string(54, kLower) + kUpper +
                                     std::string(12, ' '));
  for (int row = 14; row <= 23; ++row) EXPECT_EQ(console.RowText(row), blank80);
  EXPECT_EQ(
      console.RowText(24),
      std::string(30, ' ') + std::string(kFooterTop) + std::string(31, ' '));
  EXPECT_EQ(
      console.RowText(25),
      std::string(27, ' ') + std::string(kFooterBottom) + std::string(28, ' '));
}

TEST_F(MainScreenTest, EveryCellsColourPair) {
  DrawMainScreen(console, "DOOM.WAD", {1, 1}, {2, 9});
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const Cell& actual = console.At(row, column);
      // The expected cell borrows the character on the screen, so the comparison can only fail on
      // colours; the characters have the test above.
      Cell expected =
          Expected(row, column, static_cast<char>(actual.character));
      // The texts inside the panel have colours of their own.
      const bool header = row == 5 && column >= 29 && column <= 47;
      // The blanks between the two halves count too: they are written in yellow along with the
      // words, up to column 50.
      const bool table = (row == 6 || row == 7) && column >= 29 && column <= 50;
      const bool fileLabel = row == 9 && column >= 15 && column <= 24;
      // "DOOM.WAD" has 8 characters, hence columns 25 to 32; another path here needs another end
      // column.
      const bool path = row == 9 && column >= 25 && column <= 32;
      const bool label =
          (row == 10 || row == 11) && column >= 15 && column <= 21;
      if (header || fileLabel || label) expected.foreground = 0;
      if (table || path) expected.foreground = 14;
      EXPECT_EQ(actual, expected) << "row " << row << " column " << column;
    }
  }
}

TEST_F(MainScreenTest, PaintsOverWhateverTheScreenHeld) {
  TextConsole fresh;
  DrawMainScreen(fresh, "X.WAD", {0, 0}, {0, 0});
  // Thirty lines are more than the 25 rows hold, so the second drawing starts with a full screen,
  // a moved cursor and a colour pair of its own, none of which may show through.
  console.SetColour(20, 3);
  for (int i = 0; i < 30; ++i) console.WriteLine("rubbish rubbish rubbish");
  DrawMainScreen(console, "X.WAD", {0, 0}, {0, 0});
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(console.At(row, column), fresh.At(row, column))
          << "row " << row << " column " << column;
    }
  }
}

TEST_F(MainScreenTest, MissingSwitchesShowZeroAndEmptyPathLeavesPanel) {
  DrawMainScreen(console, "", {0, 0}, {0, 0});
  // Index 28 is column 29, and 22 characters reach column 50, the whole width of the table.
  EXPECT_EQ(console.RowText(6).substr(28, 22), "World 0       World 0 ");
  EXPECT_EQ(console.RowText(7).substr(28, 22), "Level 0       Level 0 ");
  EXPECT_EQ(console.RowText(9), PanelRow("  WAD File: "));
  // An empty path writes no cell, so the value's first column keeps the panel's white on cyan
  // instead of the path's yellow.
  EXPECT_EQ(console.At(9, 25), (Cell{' ', 15, 11}));
}

// MAP82 to MAP99 lie in worlds 10 and 11, and the levels of --levels all
// are not known when the screen is first drawn: neither moves a cell.
TEST_F(MainScreenTest, TwoDigitWorldsAndBlanksKeepTheTableInPlace) {
  // The reference has one digit in each number: a blank in columns 34 and 48, the digit in 35 and
  // 49.
  TextConsole digits;
  DrawMainScreen(digits, "X.WAD", {9, 9}, {9, 9});
  constexpr LevelSwitch kBlank{kNotYetKnown, kNotYetKnown};
  const struct {
    LevelSwitch start, end;
    const char* worldRow;
    const char* levelRow;
  } cases[] = {
      {{10, 1}, {11, 9}, "World10       World11 ", "Level 1       Level 9 "},
      {{9, 9}, {10, 1}, "World 9       World10 ", "Level 9       Level 1 "},
      {kBlank, kBlank, "World         World   ", "Level         Level   "},
  };
  for (const auto& c : cases) {
    DrawMainScreen(console, "X.WAD", c.start, c.end);
    EXPECT_EQ(console.RowText(6).substr(28, 22), c.worldRow);
    EXPECT_EQ(console.RowText(7).substr(28, 22), c.levelRow);
    // Every cell but the digits' is the one-digit screen's, colour and all.
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const Cell& cell = console.At(row, column);
        const Cell& expected = digits.At(row, column);
        if (cell.character != expected.character) {
          // World 10 becomes "10 ", its tens digit in column 34 where the blank was; an unknown
          // number blanks column 35. The third cell, column 36 or 50, is blank in each case.
          EXPECT_TRUE((row == 6 || row == 7) && (column == 34 || column == 35 ||
                                                 column == 48 || column == 49))
              << "row " << row << " column " << column;
        }
        // Colours must agree even where a digit is missing, because unknown numbers are written as
        // three yellow blanks, not skipped.
        EXPECT_EQ(cell.foreground, expected.foreground);
        EXPECT_EQ(cell.background, expected.background);
      }
    }
  }
}

// Drawn again with the levels known, only the table changes.
TEST_F(MainScreenTest, LevelTableAloneRepaintsOnlyItsCells) {
  DrawMainScreen(console, "X.WAD", {kNotYetKnown, kNotYetKnown},
                 {kNotYetKnown, kNotYetKnown});
  // Nothing is cleared first. This works because a number fills the same three cells whether known
  // or not.
  DrawLevelTable(console, {1, 1}, {4, 9});
  TextConsole whole;
  DrawMainScreen(whole, "X.WAD", {1, 1}, {4, 9});
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(console.At(row, column), whole.At(row, column))
          << "row " << row << " column " << column;
    }
  }
}

TEST_F(MainScreenTest, PathShownUpperCaseAndThirtyCharactersEndAtColumn54) {
  DrawMainScreen(console, "abcdefghijklmnopqrstuvwxyz1234", {1, 1}, {1, 1});
  // The 31st character is the cell after the path, column 55, which must still be blank.
  EXPECT_EQ(console.RowText(9).substr(24, 31),
            "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234 ");
  EXPECT_EQ(console.At(9, 54), (Cell{'4', 14, 11}));
  EXPECT_EQ(console.At(9, 55), (Cell{' ', 15, 11}));
}

// The rows of a run of the new options, in rows 8 and 12, which the
// original left blank; every other cell stays the original's.
TEST_F(MainScreenTest, RunRowsFillOnlyTheTwoFreeRowsOfThePanel) {
  TextConsole original;
  DrawMainScreen(original, "X.WAD", {1, 1}, {4, 9});
  DrawMainScreen(console, "X.WAD", {1, 1}, {4, 9});
  DrawRunRows(console, {"e1m1,E2M3-E2M5,e4m9", "random.wad"});
  EXPECT_EQ(console.RowText(8), PanelRow("  Levels:   E1M1,E2M3-E2M5,E4M9"));
  EXPECT_EQ(console.RowText(12), PanelRow("  Output:   RANDOM.WAD"));
  // The labels in the colours of "WAD File: ", the values in the path's.
  const struct { int row, lastOfValue; } rows[] = {{8, 43}, {12, 34}};
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      Cell expected = original.At(row, column);
      for (const auto& drawn : rows) {
        if (row != drawn.row || column < 15 || column > drawn.lastOfValue) {
          continue;
        }
        // The text was compared by row above, so here it is taken over and just the colours are
        // tested.
        expected.character = console.At(row, column).character;
        expected.foreground = column <= 24 ? 0 : 14;
      }
      EXPECT_EQ(console.At(row, column), expected) << row << ", " << column;
    }
  }
}

TEST_F(MainScreenTest, RunRowsDrawOnlyWhatTheyHold) {
  const struct {
    RunRows rows;
    std::string levels;
    std::string output;
  } cases[] = {
      {{}, "", ""},
      {{"all", std::nullopt}, "  Levels:   ALL", ""},
      {{std::nullopt, std::string(kDryRunText)},
       "",
       "  Output:   DRY RUN: NOTHING IS WRITTEN"},
      // A text past the panel's last column is cut at it, and says so.
      {{std::nullopt, std::string(50, 'a')},
       "",
       "  Output:   " + std::string(40, 'A') + "..."},
  };
  for (const auto& c : cases) {
    // The full redraw wipes the rows of the case before; DrawRunRows leaves an absent row
    // untouched, so old text would stay.
    DrawMainScreen(console, "X.WAD", {1, 1}, {1, 1});
    DrawRunRows(console, c.rows);
    EXPECT_EQ(console.RowText(8), PanelRow(c.levels));
    EXPECT_EQ(console.RowText(12), PanelRow(c.output));
  }
  // This looks at what the last case left: 50 characters cut to 40 plus "..." make 43, columns 25
  // to 67. A case added after it would change this cell.
  EXPECT_EQ(console.At(12, 67), (Cell{'.', 14, 11}));
}

}  // namespace
}  // namespace kv
