// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/status_lines.h"

#include "screen/colours.h"

namespace kv {
namespace {

// Composes the progress and result texts and paints them, with any error text, on two fixed rows
// of the console. Both painters go through ShowLine, which sets place and colour before each
// write, so the cursor a caller left does not matter. The yellow on light cyan stays in force for
// later writes.
constexpr int kStatusRow = 10;
constexpr int kErrorRow = 11;
constexpr int kTextColumn = 23;

void ShowLine(TextConsole& console, int row, std::string_view text,
              LineEnd lineEnd) {
  console.MoveCursor(row, kTextColumn);
  console.SetColour(colour::kYellow, colour::kLightCyan);
  if (lineEnd == LineEnd::kYes) {
    console.WriteLine(text);
  } else {
    console.Write(text);
  }
}

}  // namespace

std::string LevelsFoundText(long long levelCount) {
  // FormatNumber brings its own blanks, hence the double ones.
  return "FOUND " + FormatNumber(levelCount) + " LEVELS ";
}

std::string ProgressText(int levelNumber, int percentage) {
  // One allocation, not one a piece: this text is built at every update of
  // the progress display.
  std::string text;
  // The text for level 27 at 100 takes 20 characters.
  text.reserve(32);
  text += "LEVEL";
  text += FormatNumber(levelNumber);
  text += FormatNumber(percentage);
  text += "%     ";
  return text;
}

void ShowStatus(TextConsole& console, std::string_view text, LineEnd lineEnd) {
  ShowLine(console, kStatusRow, text, lineEnd);
}

void ShowError(TextConsole& console, std::string_view errorText) {
  ShowLine(console, kErrorRow, errorText, LineEnd::kYes);
}

}  // namespace kv
