// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen/progress_display.h"

#include <bitset>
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

namespace {

void PaintCell(TextConsole& console, int cell) {
  console.MoveCursor(kBarRow, kBarColumn + cell);
  console.SetColour(colour::kLightBlue, colour::kWhite);
  console.Write(std::string(1, glyph::kBlank));
}

// The percentage follows the cell, not the offset, so it moves in the same
// 60 steps as the bar.
void ShowCellStatus(TextConsole& console, int levelNumber, int cell) {
  ShowStatus(console, ProgressText(levelNumber, ProgressPercentage(cell)),
             LineEnd::kNo);
}

void UpdateCell(TextConsole& console, int levelNumber, int cell) {
  PaintCell(console, cell);
  ShowCellStatus(console, levelNumber, cell);
}

// Cell c holds the offsets d with (c - 1) * size <= 60 * d < c * size.
std::uint64_t FirstOffsetPast(int cell, std::uint64_t lumpSize) {
  return (static_cast<std::uint64_t>(cell) * lumpSize + kCells - 1) / kCells;
}

class ProgressAsItGoes : public ProgressDisplay {
 public:
  explicit ProgressAsItGoes(TextConsole& console) : console_(console) {}

  void BeginLevel(int levelNumber, std::uint64_t lumpSize) override {
    DrawProgressFrame(console_);
    levelNumber_ = levelNumber;
    lumpSize_ = lumpSize;
    shownCell_ = 0;
  }

  std::uint64_t StepAt(std::uint64_t offset) override {
    const int cell = ProgressCell(offset, lumpSize_);
    if (cell != shownCell_) {
      UpdateCell(console_, levelNumber_, cell);
      shownCell_ = cell;
    }
    return FirstOffsetPast(cell, lumpSize_);
  }

  // Every step is painted as it comes.
  void Show() override {}

 private:
  TextConsole& console_;
  int levelNumber_ = 0;
  std::uint64_t lumpSize_ = 0;
  int shownCell_ = 0;  // 0: nothing shown since the frame
};

// The next level's frame empties every cell of the bar, so only the cells
// of the level last begun show; the status line is written over, never
// cleared, so each level's last text, its longest, must stand on it before
// the next level's are written, or an earlier text's end might show where
// only a later one's blanks would.
class ProgressAtTheEnd : public ProgressDisplay {
 public:
  explicit ProgressAtTheEnd(TextConsole& console) : console_(console) {}

  void BeginLevel(int levelNumber, std::uint64_t lumpSize) override {
    if (lastCell_ != 0) ShowCellStatus(console_, levelNumber_, lastCell_);
    unshown_ = true;
    levelNumber_ = levelNumber;
    lumpSize_ = lumpSize;
    cells_.reset();
    lastCell_ = 0;
  }

  std::uint64_t StepAt(std::uint64_t offset) override {
    const int cell = ProgressCell(offset, lumpSize_);
    cells_.set(static_cast<std::size_t>(cell));
    lastCell_ = cell;
    unshown_ = true;
    return FirstOffsetPast(cell, lumpSize_);
  }

  // As the frame and the updates left it: the cells in the order the walk
  // reached them, the last with its status text.
  void Show() override {
    if (!unshown_) return;
    unshown_ = false;
    DrawProgressFrame(console_);
    for (int cell = 1; cell <= kCells; ++cell) {
      if (cells_[static_cast<std::size_t>(cell)] && cell != lastCell_) {
        PaintCell(console_, cell);
      }
    }
    if (lastCell_ != 0) UpdateCell(console_, levelNumber_, lastCell_);
  }

 private:
  TextConsole& console_;
  // Whether a level was begun or a cell reached since Show last painted.
  bool unshown_ = false;
  int levelNumber_ = 0;
  std::uint64_t lumpSize_ = 0;
  // The cells the level's steps reached, by number, and the last of them
  // (0: none yet).
  std::bitset<kCells + 1> cells_;
  int lastCell_ = 0;
};

}  // namespace

void UpdateProgress(TextConsole& console, int levelNumber, std::uint64_t offset,
                    std::uint64_t lumpSize) {
  UpdateCell(console, levelNumber, ProgressCell(offset, lumpSize));
}

std::unique_ptr<ProgressDisplay> MakeProgressDisplay(TextConsole& console,
                                                     ScreenShown shown) {
  if (shown == ScreenShown::kAtTheEnd) {
    return std::make_unique<ProgressAtTheEnd>(console);
  }
  return std::make_unique<ProgressAsItGoes>(console);
}

}  // namespace kv
