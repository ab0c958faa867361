// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_SCREEN_PROGRESS_DISPLAY_H_
#define KVELLAN6_SCREEN_PROGRESS_DISPLAY_H_

#include <cstdint>
#include <memory>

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

// The progress display of a run. Between the steps of a walk nothing else
// writes to the screen, so an update for the same bar cell as the last one
// would paint the very same cells again; a walk takes thousands of steps and
// the bar has 60 cells.
class ProgressDisplay {
 public:
  virtual ~ProgressDisplay() = default;

  // Draws the frame for the level whose lump of lumpSize bytes is walked
  // next.
  virtual void BeginLevel(int levelNumber, std::uint64_t lumpSize) = 0;

  // The walk is offset bytes into the lump, below its size. Returns the
  // first offset that falls in another cell: steps before it would paint
  // nothing new.
  virtual std::uint64_t StepAt(std::uint64_t offset) = 0;

  // Brings the screen to what the frames and the updates so far would have
  // painted, before anything reads it: once the walks are over, or a fault
  // stopped one. Paints nothing more when asked again with no step between.
  virtual void Show() = 0;
};

// How a run's terminal shows the screen: every change as it is made, or
// only the screen as it stands at the end, as where standard output is no
// terminal.
enum class ScreenShown { kEveryChange, kAtTheEnd };

// A progress display that paints every cell as the walk reaches it, or, for
// a screen shown only at the end, paints nothing the reader cannot see: only
// the bar of the level the walks ended in, and each level's last status
// text, on which the later ones are written, when Show is asked.
std::unique_ptr<ProgressDisplay> MakeProgressDisplay(TextConsole& console,
                                                     ScreenShown shown);

// The bar cell, 1 to 60, and its percentage, 1 to 100.
int ProgressCell(std::uint64_t offset, std::uint64_t lumpSize);
int ProgressPercentage(int cell);

}  // namespace kv

#endif  // KVELLAN6_SCREEN_PROGRESS_DISPLAY_H_
