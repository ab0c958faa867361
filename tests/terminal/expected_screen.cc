// SPDX-License-Identifier: GPL-2.0-or-later
#include "terminal/expected_screen.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

#include "screen/main_screen.h"
#include "screen/status_lines.h"

namespace kv::testing {

namespace {

// The PC numbers its colours blue-green-red, ANSI red-green-blue.
constexpr std::array<int, 8> kAnsiOfPcColour = {0, 4, 2, 6, 1, 5, 3, 7};

// Indexed by PC colour, each entry 0xRRGGBB, so no reordering through kAnsiOfPcColour is needed.
// Colour 6 is brown, 0xAA5500, and breaks the pattern of its neighbours.
constexpr std::array<std::uint32_t, 16> kVgaRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Takes a code of 0 to 15; callers reduce the cell's codes first. kNoColour never gets here, since
// ExpectedCell returns before asking for a colour.
TerminalColour ExpectedColour(int pcColour, ColourDepth depth) {
  if (depth == ColourDepth::kTrueColour) {
    return TerminalColour::Rgb(kVgaRgb[pcColour]);
  }
  const int bright = pcColour >= 8 ? 8 : 0;
  // Only the low three bits are reordered: PC 12, bright red, gives 12 % 8 = 4, ANSI 1, plus 8
  // makes 9.
  return TerminalColour::Indexed(kAnsiOfPcColour[pcColour % 8] + bright);
}

}  // namespace

char32_t ExpectedGlyph(std::uint8_t code) {
  if (code >= 0x20 && code < 0x7F) return code;
  static const std::map<std::uint8_t, char32_t> kPictures = {
      {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x08, U'\u25D8'},
      {0x09, U'\u25CB'}, {0x0A, U'\u25D9'}, {0x1B, U'\u2190'},
      {0x7F, U'\u2302'}, {0x85, U'\u00E0'}, {0x9B, U'\u00A2'},
      {0xDB, U'\u2588'}, {0xDC, U'\u2584'}, {0xDF, U'\u2580'}};
  return kPictures.at(code);
}

// Drawn with the program's own screen functions, so a change of layout moves both sides of a
// comparison together; only glyphs and colours are judged by the tables here.
TextConsole MissingWadScreen(const std::string& shownPath,
                             const LevelSwitch& start, const LevelSwitch& end) {
  TextConsole console;
  DrawMainScreen(console, shownPath, start, end);
  ShowStatus(console, kInitializeText, LineEnd::kYes);
  ShowError(console, "FILE NOT FOUND " + shownPath);
  ShowStatus(console, kExitPromptText, LineEnd::kYes);
  return console;
}

std::string ExpectedPlainLine(const TextConsole& console, int row) {
  std::string text = console.RowText(row);
  // Trimmed while one byte is still one cell. On a blank row npos + 1 wraps to 0 and leaves an
  // empty line.
  text.resize(text.find_last_not_of(' ') + 1);
  std::string line;
  for (char c : text) {
    line += EncodeUtf8(ExpectedGlyph(static_cast<std::uint8_t>(c)));
  }
  return line;
}

TerminalCell ExpectedCell(const Cell& cell, ColourDepth depth) {
  TerminalCell expected;
  expected.glyph = ExpectedGlyph(cell.character);
  // Foreground 28, for example, blinks and is then coloured as 28 % 16 = 12.
  expected.blinking = cell.foreground >= 16;
  if (depth == ColourDepth::kNoColour) {
    // Both colours stay at TerminalCell's defaults here; backgrounds 7 and 15 alike count as light
    // grey.
    expected.inverse = cell.background % 8 == 7;
    return expected;
  }
  expected.foreground = ExpectedColour(cell.foreground % 16, depth);
  expected.background = ExpectedColour(cell.background % 8, depth);
  return expected;
}

std::vector<std::string> CellMismatches(const TextConsole& console,
                                        const CapturedScreen& screen,
                                        ColourDepth depth) {
  std::vector<std::string> mismatches;
  // Rows and columns count from 1 on both sides.
  for (int row = 1; row <= TextConsole::kRows; ++row) {
    for (int column = 1; column <= TextConsole::kColumns; ++column) {
      const TerminalCell want = ExpectedCell(console.At(row, column), depth);
      const TerminalCell& got = screen.At(row, column);
      if (want == got) continue;
      mismatches.push_back("(" + std::to_string(row) + ", " +
                           std::to_string(column) + "): want " +
                           Describe(want) + ", got " + Describe(got));
    }
  }
  return mismatches;
}

std::string DescribeMismatches(const std::vector<std::string>& mismatches) {
  std::string text = std::to_string(mismatches.size()) + " cells differ:";
  // Capped at twelve cells, as one wrong colour can spoil hundreds; the count above still covers
  // them all.
  for (std::size_t i = 0; i < std::min<std::size_t>(mismatches.size(), 12);
       ++i) {
    text += "\n  " + mismatches[i];
  }
  return text;
}

}  // namespace kv::testing
