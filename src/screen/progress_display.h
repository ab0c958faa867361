// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_SCREEN_PROGRESS_DISPLAY_H_
#define KVELLAN6_SCREEN_PROGRESS_DISPLAY_H_

#include <cstdint>

#include "textscreen/text_console.h"

namespace kv {

// The blinking "PROGRESS:" label and an empty 60-cell bar with its shadow on
// rows 18 and 19; empties every cell that the previous level filled.
void DrawProgressFrame(TextConsole& console);

// Fills the bar cell for how far the walk has come through the lump, offset
// bytes from its start, and shows "LEVEL" with the level number and the
// percentage on the status line. The caller keeps offset < lumpSize.
void UpdateProgress(TextConsole& console, int levelNumber, std::uint64_t offset,
                    std::uint64_t lumpSize);

// The progress display of a run, painting through the two operations above
// only when something would change. Between the steps of a walk nothing else
// writes to the screen, so an update for the same bar cell as the last one
// would paint the very same cells again; a walk takes thousands of steps and
// the bar has 60 cells.
class ProgressDisplay {
 public:
  explicit ProgressDisplay(TextConsole& console) : console_(console) {}

  // Draws the frame for the level whose lump of lumpSize bytes is walked
  // next.
  void BeginLevel(int levelNumber, std::uint64_t lumpSize);

  // The walk is offset bytes into the lump, below its size. Returns the
  // first offset that falls in another cell: steps before it would paint
  // nothing new.
  std::uint64_t StepAt(std::uint64_t offset);

 private:
  TextConsole& console_;
  int levelNumber_ = 0;
  std::uint64_t lumpSize_ = 0;
  int shownCell_ = 0;  // 0: nothing shown since the frame
};

// The bar cell, 1 to 60, and its percentage, 1 to 100.
int ProgressCell(std::uint64_t offset, std::uint64_t lumpSize);
int ProgressPercentage(int cell);

}  // namespace kv

#endif  // KVELLAN6_SCREEN_PROGRESS_DISPLAY_H_
