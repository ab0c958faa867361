// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/progress_display.h"

#include <string>

#include "screen/colours.h"
#include "screen/status_lines.h"

namespace kv {
namespace {

constexpr int kBarRow = 18;
constexpr int kShadowRow = 19;
constexpr int kCells = 60;
// Bar cell k lies in column kBarColumn + k.
constexpr int kBarColumn = 15;

}  // namespace

void DrawProgressFrame(TextConsole& console) {
  console.SetColour(colour::kBlinkingRed, colour::kLightBlue);
  console.MoveCursor(kBarRow, 4);
  console.WriteLine("PROGRESS:");
  for (int k = 1; k <= kCells; ++k) {
    console.MoveCursor(kBarRow, kBarColumn + k);
    console.SetColour(colour::kLightBlue, colour::kLightCyan);
    console.Write(std::string(1, glyph::kBlank));
    console.MoveCursor(kShadowRow, kBarColumn + k);
    console.SetColour(colour::kBlue, colour::kBlack);
    console.Write(std::string(1, glyph::kLowerHalfBlock));
  }
  // All blue under the first cell: the black shadow starts one column right
  // of the bar and ends under its last cell.
  console.MoveCursor(kShadowRow, kBarColumn + 1);
  console.SetColour(colour::kBlue, colour::kBlue);
  console.WriteLine(std::string(1, glyph::kLowerHalfBlock));
}

int ProgressCell(std::uint64_t offset, std::uint64_t lumpSize) {
  // Whole numbers throughout: the quotient is exact where it divides and
  // rounded down otherwise, at any lump size.
  return static_cast<int>(kCells * offset / lumpSize) + 1;
}

int ProgressPercentage(int cell) { return cell * 100 / kCells; }

void UpdateProgress(TextConsole& console, int levelNumber, std::uint64_t offset,
                    std::uint64_t lumpSize) {
  const int cell = ProgressCell(offset, lumpSize);
  console.MoveCursor(kBarRow, kBarColumn + cell);
  console.SetColour(colour::kLightBlue, colour::kWhite);
  console.Write(std::string(1, glyph::kBlank));
  // The percentage follows the cell, not the offset, so it moves in the
  // same 60 steps as the bar.
  ShowStatus(console, ProgressText(levelNumber, ProgressPercentage(cell)),
             LineEnd::kNo);
}

void ProgressDisplay::BeginLevel(int levelNumber, std::uint64_t lumpSize) {
  DrawProgressFrame(console_);
  levelNumber_ = levelNumber;
  lumpSize_ = lumpSize;
  shownCell_ = 0;
}

std::uint64_t ProgressDisplay::StepAt(std::uint64_t offset) {
  const int cell = ProgressCell(offset, lumpSize_);
  if (cell != shownCell_) {
    UpdateProgress(console_, levelNumber_, offset, lumpSize_);
    shownCell_ = cell;
  }
  // Cell c holds the offsets d with (c - 1) * size <= 60 * d < c * size.
  return (static_cast<std::uint64_t>(cell) * lumpSize_ + kCells - 1) / kCells;
}

}  // namespace kv
