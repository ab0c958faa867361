// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/status_lines.h"

#include <gtest/gtest.h>

#include "screen/main_screen.h"

namespace kv {
namespace {

// Cells 23 onwards of a row.
std::string FromColumn23(const TextConsole& console, int row, int length) {
  // RowText holds one byte per cell and counts from 0, so column 23 is index 22.
  return console.RowText(row).substr(22, length);
}

class StatusLinesTest : public ::testing::Test {
 protected:
  // Paints the labels and frame first, so that the tests see what a message leaves standing around
  // it.
  void SetUp() override { DrawMainScreen(console, "DOOM.WAD", {1, 1}, {1, 1}); }
  TextConsole console;
};

TEST_F(StatusLinesTest, TextsAsTheyAppear) {
  struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {LevelsFoundText(27), "FOUND  27  LEVELS "},
      {LevelsFoundText(9), "FOUND  9  LEVELS "},
      {ProgressText(1, 50), "LEVEL 1  50 %     "},
      {ProgressText(10, 1), "LEVEL 10  1 %     "},
      {ProgressText(27, 100), "LEVEL 27  100 %     "},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.shown);
}

TEST_F(StatusLinesTest, StatusIsYellowOnCyanFromColumn23) {
  ShowStatus(console, LevelsFoundText(9), LineEnd::kYes);
  EXPECT_EQ(FromColumn23(console, 10, 17), "FOUND  9  LEVELS ");
  // The 17 characters fill columns 23 to 39.
  for (int column = 23; column <= 39; ++column) {
    EXPECT_EQ(console.At(10, column).foreground, 14);
    EXPECT_EQ(console.At(10, column).background, 11);
  }
  // The cell left of the text keeps the main screen's colours, so the painting starts no earlier
  // than column 23.
  EXPECT_EQ(console.At(10, 22), (Cell{' ', 15, 11}));
}

TEST_F(StatusLinesTest, EachTextCoversTheOneBefore) {
  ShowStatus(console, kInitializeText, LineEnd::kYes);
  ShowStatus(console, LevelsFoundText(27), LineEnd::kYes);
  EXPECT_EQ(FromColumn23(console, 10, 20), "FOUND  27  LEVELS   ");
  ShowStatus(console, ProgressText(27, 100), LineEnd::kNo);
  // This text has 18 characters, two fewer than the one before, but that one's "%" stood in the
  // 15th cell, so only blanks lie beyond the new end.
  ShowStatus(console, ProgressText(27, 1), LineEnd::kNo);
  EXPECT_EQ(FromColumn23(console, 10, 20), "LEVEL 27  1 %       ");
  ShowStatus(console, kExitPromptText, LineEnd::kYes);
  EXPECT_EQ(FromColumn23(console, 10, 22), "PRESS ANY KEY TO EXIT ");
}

TEST_F(StatusLinesTest, ErrorLineShowsTextAndEmptyTextPaintsNothing) {
  const std::string before = console.RowText(11);
  // The line end still moves the cursor to row 12, but that paints nothing and row 11 is too high
  // to scroll.
  ShowError(console, "");
  EXPECT_EQ(console.RowText(11), before);
  ShowError(console, "FILE NOT FOUND 123456789012345678901234567890");
  EXPECT_EQ(FromColumn23(console, 11, 45),
            "FILE NOT FOUND 123456789012345678901234567890");
  // 45 characters from column 23 end in column 67; the next cell still holds the main screen's
  // character 219.
  EXPECT_EQ(console.At(11, 67), (Cell{'0', 14, 11}));
  EXPECT_EQ(console.At(11, 68).character, 219);
}

}  // namespace
}  // namespace kv
