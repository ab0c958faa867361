#include "screen/progress_display.h"

#include <limits>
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

int ProgressCell(std::int64_t position, std::int64_t lumpStart,
                 std::int64_t lumpSize) {
  // Whole numbers throughout: the quotient is exact where it divides and
  // rounded down otherwise, at any lump size.
  return static_cast<int>(kCells * (position - lumpStart) / lumpSize) + 1;
}

int ProgressPercentage(int cell) { return cell * 100 / kCells; }

void UpdateProgress(TextConsole& console, int levelNumber,
                    std::int64_t position, std::int64_t lumpStart,
                    std::int64_t lumpSize) {
  const int cell = ProgressCell(position, lumpStart, lumpSize);
  console.MoveCursor(kBarRow, kBarColumn + cell);
  console.SetColour(colour::kLightBlue, colour::kWhite);
  console.Write(std::string(1, glyph::kBlank));
  // The percentage follows the cell, not the position, so it moves in the
  // same 60 steps as the bar.
  ShowStatus(console, ProgressText(levelNumber, ProgressPercentage(cell)),
             LineEnd::kNo);
}

void ProgressDisplay::DrawFrame() {
  DrawProgressFrame(console_);
  shownLevel_ = 0;
  shownCell_ = 0;
  shownLump_ = {};
}

void ProgressDisplay::UpdateCell(int levelNumber, std::int64_t position,
                                 std::int64_t lumpStart,
                                 std::int64_t lumpSize) {
  const int cell = ProgressCell(position, lumpStart, lumpSize);
  if (levelNumber != shownLevel_ || cell != shownCell_) {
    UpdateProgress(console_, levelNumber, position, lumpStart, lumpSize);
    shownLevel_ = levelNumber;
    shownCell_ = cell;
  }
  shownLump_ = CellSpan(cell, lumpStart, lumpSize);
}

// Cell c >= 1 holds the offsets d >= 0 with (c - 1) * size <= 60 * d <
// c * size. Anything else is left to the division: an empty span.
ProgressDisplay::ShownLump ProgressDisplay::CellSpan(int cell,
                                                     std::int64_t lumpStart,
                                                     std::int64_t lumpSize) {
  constexpr std::int64_t kLargestSize =
      std::numeric_limits<std::int64_t>::max() / kCells;
  if (cell < 1 || cell > kCells || lumpSize < 1 || lumpSize > kLargestSize) {
    return {};
  }
  auto firstOffsetOf = [&](std::int64_t k) {
    return (k * lumpSize + kCells - 1) / kCells;
  };
  return {lumpStart, lumpSize, lumpStart + firstOffsetOf(cell - 1),
          lumpStart + firstOffsetOf(cell)};
}

}  // namespace kv
