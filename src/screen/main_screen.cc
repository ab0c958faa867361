// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/main_screen.h"

#include <string>

#include "base/ascii.h"
#include "screen/colours.h"

namespace kv {
namespace {

std::string Repeat(char c, int count) { return std::string(count, c); }

void DrawTitleBand(TextConsole& console) {
  console.SetColour(colour::kWhite, colour::kMagenta);
  console.MoveCursor(1, 1);
  console.Write(Repeat(glyph::kBlank, 25) + std::string(kTitle) +
                Repeat(glyph::kBlank, 26));
}

// Rows 2 to 13: the blue field with the cyan panel and its black shadow. The
// rows are written without line ends: each fills its row to column 80, and
// the next character goes to column 1 of the row below.
void DrawPanel(TextConsole& console) {
  console.SetColour(colour::kWhite, colour::kLightBlue);
  console.Write(Repeat(glyph::kBlank, 160));
  for (int row = 4; row <= 12; ++row) {
    console.SetColour(colour::kWhite, colour::kLightBlue);
    console.Write(Repeat(glyph::kBlank, 12));
    console.SetColour(colour::kWhite, colour::kLightCyan);
    console.Write(Repeat(glyph::kBlank, 55));
    console.SetColour(colour::kBlack, colour::kLightCyan);
    console.Write(std::string(1, glyph::kFullBlock));
    console.SetColour(colour::kWhite, colour::kLightBlue);
    console.Write(Repeat(glyph::kBlank, 12));
  }
  // The shadow column shows black only from row 5 down.
  console.SetColour(colour::kBlue, colour::kLightCyan);
  console.MoveCursor(4, 68);
  console.Write(std::string(1, glyph::kFullBlock));

  console.MoveCursor(13, 1);
  console.SetColour(colour::kWhite, colour::kLightBlue);
  console.Write(Repeat(glyph::kBlank, 12));
  console.SetColour(colour::kBlue, colour::kLightCyan);
  console.Write(std::string(1, glyph::kLowerHalfBlock));
  console.SetColour(colour::kBlack, colour::kLightCyan);
  console.Write(Repeat(glyph::kLowerHalfBlock, 54));
  console.SetColour(colour::kBlack, colour::kBlack);
  console.Write(std::string(1, glyph::kUpperHalfBlock));
  console.SetColour(colour::kWhite, colour::kLightBlue);
  console.Write(Repeat(glyph::kBlank, 12));
}

void DrawLowerField(TextConsole& console) {
  console.SetColour(colour::kWhite, colour::kLightBlue);
  console.Write(Repeat(glyph::kBlank, 800));
}

// Neither footer row ends its line: row 25 filled to column 80 scrolls
// nothing, so the title band stays on row 1.
void DrawFooterBand(TextConsole& console) {
  console.SetColour(colour::kWhite, colour::kMagenta);
  console.MoveCursor(24, 1);
  console.Write(Repeat(glyph::kBlank, 30) + std::string(kFooterTop) +
                Repeat(glyph::kBlank, 31));
  console.MoveCursor(25, 1);
  console.Write(Repeat(glyph::kBlank, 27) + std::string(kFooterBottom) +
                Repeat(glyph::kBlank, 28));
}

// A number of the table in the three cells the original gave a digit: the
// console's " 1 ", a second digit in place of the blank before it, or
// blanks for a number not yet known.
std::string TableNumber(int value) {
  if (value == kNotYetKnown) return Repeat(glyph::kBlank, 3);
  std::string text = FormatNumber(value);
  if (text.size() > 3 && text[0] == ' ') text.erase(0, 1);
  return text;
}

void DrawLabels(TextConsole& console, std::string_view shownPath) {
  console.SetColour(colour::kBlack, colour::kLightCyan);
  console.MoveCursor(9, 15);
  console.Write("WAD File: ");
  console.SetColour(colour::kYellow, colour::kLightCyan);
  console.WriteLine(UpperCaseAscii(shownPath));
  console.SetColour(colour::kBlack, colour::kLightCyan);
  console.MoveCursor(10, 15);
  console.WriteLine("Status:");
  console.MoveCursor(11, 15);
  console.WriteLine("Errors:");
}

// The panel's cells from the value's column (25) to its last (67).
constexpr std::size_t kRunRowWidth = 43;

void DrawRunRow(TextConsole& console, int row, std::string_view label,
                std::string_view value) {
  std::string shown = UpperCaseAscii(value);
  if (shown.size() > kRunRowWidth) {
    shown.resize(kRunRowWidth - 3);
    shown.append("...");
  }
  console.SetColour(colour::kBlack, colour::kLightCyan);
  console.MoveCursor(row, 15);
  console.Write(label);
  console.SetColour(colour::kYellow, colour::kLightCyan);
  console.Write(shown);
}

}  // namespace

void DrawRunRows(TextConsole& console, const RunRows& rows) {
  if (rows.levels) DrawRunRow(console, 8, "Levels:   ", *rows.levels);
  if (rows.output) DrawRunRow(console, 12, "Output:   ", *rows.output);
}

void DrawLevelTable(TextConsole& console, const LevelSwitch& start,
                    const LevelSwitch& end) {
  console.SetColour(colour::kBlack, colour::kLightCyan);
  console.MoveCursor(5, 29);
  console.WriteLine(" START          END");
  console.SetColour(colour::kYellow, colour::kLightCyan);
  console.MoveCursor(6, 29);
  console.Write("World");
  console.Write(TableNumber(start.world));
  console.Write("      World");
  console.Write(TableNumber(end.world));
  console.WriteLine("");
  console.MoveCursor(7, 29);
  console.Write("Level");
  console.Write(TableNumber(start.level));
  console.Write("      Level");
  console.Write(TableNumber(end.level));
  console.WriteLine("");
}

void DrawMainScreen(TextConsole& console, std::string_view shownPath,
                    const LevelSwitch& start, const LevelSwitch& end) {
  console.Clear();
  DrawTitleBand(console);
  DrawPanel(console);
  DrawLowerField(console);
  DrawFooterBand(console);
  DrawLevelTable(console, start, end);
  DrawLabels(console, shownPath);
}

}  // namespace kv
