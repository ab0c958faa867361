// SPDX-License-Identifier: GPL-2.0-or-later
#include "textscreen/text_console.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "base/fault.h"

namespace kv {
namespace {

// Row r of the screen filled with the letter 'A' + r - 1, so that a test can
// see where every row went after a scroll.
void FillRowsWithLetters(TextConsole& console) {
  // Each text is exactly 80 characters from column 1, so it fits its row and nothing scrolls, not
  // even on row 25. Row 1 gets 'A', row 24 'X' and row 25 'Y'. The cursor ends in column 81 of row
  // 25, so a test places it anew before it writes.
  for (int row = 1; row <= TextConsole::kRows; ++row) {
    console.MoveCursor(row, 1);
    console.Write(
        std::string(TextConsole::kColumns, static_cast<char>('A' + row - 1)));
  }
}

std::string Letters(char letter) {
  return std::string(TextConsole::kColumns, letter);
}

TEST(TextConsoleTest, StartsBlankInSevenOnZeroAtTheTopLeft) {
  const TextConsole console;
  EXPECT_EQ(console.cursorRow(), 1);
  EXPECT_EQ(console.cursorColumn(), 1);
  for (int row = 1; row <= TextConsole::kRows; ++row) {
    for (int column = 1; column <= TextConsole::kColumns; ++column) {
      ASSERT_EQ(console.At(row, column), (Cell{' ', 7, 0}));
    }
  }
}

TEST(TextConsoleTest, WriteUsesTheColoursSetBeforeIt) {
  TextConsole console;
  console.SetColour(14, 1);
  console.Write("AB");
  console.SetColour(31, 15);
  console.Write("C");
  EXPECT_EQ(console.At(1, 1), (Cell{'A', 14, 1}));
  EXPECT_EQ(console.At(1, 2), (Cell{'B', 14, 1}));
  EXPECT_EQ(console.At(1, 3), (Cell{'C', 31, 15}));
  // The cell after the text was never written and keeps the starting colours: SetColour alone
  // paints nothing.
  EXPECT_EQ(console.At(1, 4), (Cell{' ', 7, 0}));
  EXPECT_EQ(console.cursorColumn(), 4);
}

TEST(TextConsoleTest, EveryByteIsACellCharacter) {
  TextConsole console;
  // The length is given because the text holds a zero byte, at which a plain literal would end.
  // Escape, carriage return and line feed each take a cell too, so the cursor moves eight columns
  // along the same row.
  console.Write(std::string("\x1b[2J\r\n\0\xff", 8));
  EXPECT_EQ(console.RowText(1).substr(0, 8),
            std::string("\x1b[2J\r\n\0\xff", 8));
  EXPECT_EQ(console.cursorRow(), 1);
  EXPECT_EQ(console.cursorColumn(), 9);
}

// Where a write starting at a cursor place puts its first and last
// characters, and where it leaves the cursor.
struct WrapCase {
  const char* name;
  int row, column;
  std::string text;
  int firstRow, firstColumn;
  int lastRow, lastColumn;
  // May be 81, the place just past a full row. MoveCursor refuses that column, so only a write can
  // leave the cursor there.
  int cursorRow, cursorColumn;
};

class TextConsoleWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextConsoleWrapTest, PlacesTheText) {
  const WrapCase& c = GetParam();
  TextConsole console;
  console.MoveCursor(c.row, c.column);
  console.Write(c.text);
  // The cast matches the cell's unsigned byte, so that the two sides compare as the same type.
  EXPECT_EQ(console.At(c.firstRow, c.firstColumn).character,
            static_cast<std::uint8_t>(c.text.front()));
  EXPECT_EQ(console.At(c.lastRow, c.lastColumn).character,
            static_cast<std::uint8_t>(c.text.back()));
  EXPECT_EQ(console.cursorRow(), c.cursorRow);
  EXPECT_EQ(console.cursorColumn(), c.cursorColumn);
}

// Column 75 leaves 81 - 75 = 6 columns: "abcdef" stays, and "abcdefg" moves whole to the next row.
// From column 1 there is no fresh row to gain, so 82 characters fill row 5 and put the last two on
// row 6. On row 25 from column 2 only 79 columns are left for 80 characters; the line end scrolls
// and the text fills row 24.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextConsoleWrapTest,
    ::testing::Values(
        WrapCase{"FitsAndEndsInColumn80", 5, 75, "abcdef", 5, 75, 5, 80, 5, 81},
        WrapCase{"TooLongForTheRestOfTheRowStartsOnTheNext", 5, 75, "abcdefg",
                 6, 1, 6, 7, 6, 8},
        WrapCase{"TooLongFromColumnOneWrapsCharacterByCharacter", 5, 1,
                 "a" + std::string(80, '-') + "z", 5, 1, 6, 2, 6, 3},
        WrapCase{"EightyOnRow25StayOnRow25", 25, 1,
                 "a" + std::string(78, '-') + "z", 25, 1, 25, 80, 25, 81},
        WrapCase{"TooLongOnRow24ScrollsAndStartsOnRow24", 24, 75, "abcdefg", 24,
                 1, 24, 7, 24, 8},
        WrapCase{"TooLongOnRow25ScrollsAndStartsOnRow24", 25, 2,
                 "a" + std::string(78, '-') + "z", 24, 1, 24, 80, 24, 81},
        WrapCase{"OneCharacterInColumn80", 3, 80, "x", 3, 80, 3, 80, 3, 81}),
    [](const ::testing::TestParamInfo<WrapCase>& info) {
      // GoogleTest builds the test's name from this, so the case names hold only letters and
      // digits.
      return std::string(info.param.name);
    });

TEST(TextConsoleTest, EightyCharactersOnRow25ScrollNothing) {
  TextConsole console;
  FillRowsWithLetters(console);
  console.MoveCursor(25, 1);
  // Filling the row does not end the line; that waits for the next character, so the bottom right
  // cell can be painted without a scroll.
  console.Write(Letters('z'));
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(console.RowText(row), Letters(static_cast<char>('A' + row - 1)));
  }
  EXPECT_EQ(console.RowText(25), Letters('z'));
  EXPECT_EQ(console.cursorColumn(), 81);
}

TEST(TextConsoleTest, AfterEightyCharactersTheNextWriteStartsOnTheRowBelow) {
  TextConsole console;
  console.MoveCursor(7, 1);
  console.Write(Letters('x'));
  // With the cursor in column 81 no columns are left, so even one character ends the line first
  // and lands in row 8, column 1.
  console.Write("y");
  EXPECT_EQ(console.At(8, 1).character, 'y');
  EXPECT_EQ(console.At(7, 80).character, 'x');
  EXPECT_EQ(console.cursorRow(), 8);
  EXPECT_EQ(console.cursorColumn(), 2);
}

TEST(TextConsoleTest, AnEmptyWriteInColumn81LeavesTheCursorThere) {
  TextConsole console;
  console.MoveCursor(7, 1);
  console.Write(Letters('x'));
  // An empty text needs no room: 0 is not more than the 0 columns left, and the placing loop does
  // not run.
  console.Write("");
  EXPECT_EQ(console.cursorRow(), 7);
  EXPECT_EQ(console.cursorColumn(), 81);
}

TEST(TextConsoleTest, LineEndBelowRow24MovesDownWithoutScrolling) {
  TextConsole console;
  FillRowsWithLetters(console);
  console.MoveCursor(10, 5);
  console.WriteLine("q");
  EXPECT_EQ(console.cursorRow(), 11);
  EXPECT_EQ(console.cursorColumn(), 1);
  EXPECT_EQ(console.RowText(1), Letters('A'));
  // The line end only moves the cursor down; the row it arrives on keeps its letters.
  EXPECT_EQ(console.RowText(11), Letters('K'));
}

TEST(TextConsoleTest, LineEndOnRow25ScrollsRows1To24AndKeepsRow25) {
  TextConsole console;
  FillRowsWithLetters(console);
  // Differs from the 7 on 0 that the rows were filled in, so the check below can tell the current
  // colours from the old ones.
  console.SetColour(4, 2);
  console.MoveCursor(25, 1);
  console.WriteLine("z");
  // Each row now holds the letter of the row below it: row 1 has 'B' and row 23 has 'X', which
  // stood on row 24.
  for (int row = 1; row <= 23; ++row) {
    EXPECT_EQ(console.RowText(row), Letters(static_cast<char>('A' + row)))
        << "row " << row;
  }
  // The row scrolled in is blank in the colours of the moment.
  for (int column = 1; column <= TextConsole::kColumns; ++column) {
    ASSERT_EQ(console.At(24, column), (Cell{' ', 4, 2}));
  }
  // The "z" was written before the scroll and is still on row 25, over the first 'Y'. The cursor
  // does not return there but goes to row 24.
  EXPECT_EQ(console.RowText(25), "z" + std::string(79, 'Y'));
  EXPECT_EQ(console.cursorRow(), 24);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST(TextConsoleTest, LineEndOnRow24ScrollsTheSameWay) {
  TextConsole console;
  FillRowsWithLetters(console);
  console.MoveCursor(24, 1);
  // The empty text leaves the line end as the only thing that acts.
  console.WriteLine("");
  EXPECT_EQ(console.RowText(1), Letters('B'));
  EXPECT_EQ(console.RowText(23), Letters('X'));
  EXPECT_EQ(console.RowText(24), Letters(' '));
  EXPECT_EQ(console.RowText(25), Letters('Y'));
  EXPECT_EQ(console.cursorRow(), 24);
}

TEST(TextConsoleTest, ClearBlanksEveryCellInTheCurrentColours) {
  TextConsole console;
  FillRowsWithLetters(console);
  // Set before Clear, which fills with the colours in force and not with 7 on 0.
  console.SetColour(0, 3);
  console.Clear();
  for (int row = 1; row <= TextConsole::kRows; ++row) {
    for (int column = 1; column <= TextConsole::kColumns; ++column) {
      ASSERT_EQ(console.At(row, column), (Cell{' ', 0, 3}));
    }
  }
  EXPECT_EQ(console.cursorRow(), 1);
  EXPECT_EQ(console.cursorColumn(), 1);
}

TEST(TextConsoleTest, MoveCursorPaintsNothing) {
  TextConsole console;
  // Colours unlike the starting ones, so that a move that painted its cell would show in the
  // check.
  console.SetColour(2, 5);
  console.MoveCursor(25, 80);
  EXPECT_EQ(console.At(25, 80), (Cell{' ', 7, 0}));
  EXPECT_EQ(console.cursorRow(), 25);
  EXPECT_EQ(console.cursorColumn(), 80);
}

TEST(TextConsoleTest, TheHighestCodesAreAccepted) {
  TextConsole console;
  console.SetColour(31, 15);
  console.Write("x");
  EXPECT_EQ(console.At(1, 1), (Cell{'x', 31, 15}));
}

TEST(TextConsoleTest, OutOfRangePlacesAndColoursAreFaults) {
  TextConsole console;
  // All the calls share one console, so a refused call that still changed something would be seen
  // by the write after the loop.
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"row 0", [&] { console.MoveCursor(0, 1); }},
      {"row 26", [&] { console.MoveCursor(26, 1); }},
      {"column 0", [&] { console.MoveCursor(1, 0); }},
      {"column 81", [&] { console.MoveCursor(1, 81); }},
      {"foreground -1", [&] { console.SetColour(-1, 0); }},
      {"foreground 32", [&] { console.SetColour(32, 0); }},
      {"background -1", [&] { console.SetColour(7, -1); }},
      {"background 16", [&] { console.SetColour(7, 16); }},
      {"cell row 26", [&] { console.At(26, 1); }},
      {"cell column 81", [&] { console.At(1, 81); }},
      {"row text 0", [&] { console.RowText(0); }},
  };
  for (const auto& [name, call] : cases) {
    EXPECT_THROW(call(), Fault) << name;
  }
  // A refused colour or place changes nothing.
  console.Write("x");
  // The write lands in the first cell in 7 on 0, because the ranges are checked before the cursor
  // or the colours are stored.
  EXPECT_EQ(console.At(1, 1), (Cell{'x', 7, 0}));
}

// Records, at each notification, what the console held then.
class RecordingObserver : public ConsoleObserver {
 public:
  void ConsoleChanged(const TextConsole& console) override {
    // Takes a copy of the first three cells, since the console goes on changing after the call.
    rowsSeen.push_back(console.RowText(1).substr(0, 3));
  }
  std::vector<std::string> rowsSeen;
};

TEST(TextConsoleTest, TheObserverHearsOnceAfterEachChange) {
  TextConsole console;
  RecordingObserver observer;
  // The console keeps only the pointer, so the observer must live as long as the console may still
  // report changes.
  console.SetObserver(&observer);
  console.Write("a");
  // Placing the text and ending the line make one notification, not two.
  console.WriteLine("b");
  console.MoveCursor(1, 2);
  console.SetColour(1, 1);
  // Writes " 5 " from column 2, so its leading blank replaces the "b" and the row reads "a 5".
  console.WriteNumber(5);
  console.Clear();
  // Six calls give four entries: moving the cursor and setting colours change no cell and are not
  // reported.
  EXPECT_EQ(observer.rowsSeen,
            (std::vector<std::string>{"a  ", "ab ", "a 5", "   "}));
}

TEST(TextConsoleTest, FormatNumberPutsASignOrBlankBeforeAndABlankAfter) {
  const struct {
    long long value;
    const char* text;
  } cases[] = {
      {0, " 0 "},
      {27, " 27 "},
      {-1, "-1 "},
      {9999999, " 9999999 "},
      {-9999999, "-9999999 "},
      {LLONG_MIN, "-9223372036854775808 "},
  };
  // The last case has no positive counterpart in a long long, so it fails if the value is negated
  // as a signed number.
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text);
}

TEST(TextConsoleTest, WriteNumberFollowsTheWrappingRules) {
  TextConsole console;
  console.MoveCursor(3, 78);
  // The blanks count towards the width: " 27 " needs four columns and only 78 to 80 are left, so
  // the whole number moves to row 4 with its leading blank.
  console.WriteNumber(27);
  EXPECT_EQ(console.RowText(4).substr(0, 4), " 27 ");
  EXPECT_EQ(console.cursorRow(), 4);
  EXPECT_EQ(console.cursorColumn(), 5);
}

}  // namespace
}  // namespace kv
