#ifndef KVELLAN6_SCREEN_PROGRESS_DISPLAY_H_
#define KVELLAN6_SCREEN_PROGRESS_DISPLAY_H_

#include <cstdint>

#include "textscreen/text_console.h"

namespace kv {

// The blinking "PROGRESS:" label and an empty 60-cell bar with its shadow on
// rows 18 and 19; empties every cell that the previous level filled.
void DrawProgressFrame(TextConsole& console);

// Fills the bar cell for how far the walk has come through the lump and
// shows "LEVEL" with the level number and the percentage on the status line.
// The caller keeps lumpStart <= position < lumpStart + lumpSize.
void UpdateProgress(TextConsole& console, int levelNumber,
                    std::int64_t position, std::int64_t lumpStart,
                    std::int64_t lumpSize);

// The progress display of a run, painting through the two operations above
// only when something would change. Between the steps of a walk nothing else
// writes to the screen, so an update for the same level and bar cell as the
// last one would paint the very same cells again; a walk takes thousands of
// steps and the bar has 60 cells.
class ProgressDisplay {
 public:
  explicit ProgressDisplay(TextConsole& console) : console_(console) {}
  void DrawFrame();
  void Update(int levelNumber, std::int64_t position, std::int64_t lumpStart,
              std::int64_t lumpSize) {
    // The walk calls this at every step, mostly within the cell shown: such
    // a position is known without the division that finds its cell.
    if (levelNumber == shownLevel_ && lumpStart == shownLump_.start &&
        lumpSize == shownLump_.size && position >= shownLump_.cellBegin &&
        position < shownLump_.cellEnd) {
      return;
    }
    UpdateCell(levelNumber, position, lumpStart, lumpSize);
  }

 private:
  // The lump of the last update, and the positions in it that give the cell
  // shown: [cellBegin, cellEnd).
  struct ShownLump {
    std::int64_t start = 0;
    std::int64_t size = 0;
    std::int64_t cellBegin = 0;
    std::int64_t cellEnd = 0;
  };
  void UpdateCell(int levelNumber, std::int64_t position,
                  std::int64_t lumpStart, std::int64_t lumpSize);
  static ShownLump CellSpan(int cell, std::int64_t lumpStart,
                            std::int64_t lumpSize);

  TextConsole& console_;
  int shownLevel_ = 0;  // 0: nothing shown since the last frame
  int shownCell_ = 0;
  ShownLump shownLump_;
};

// The bar cell, 1 to 60, and its percentage, 1 to 100.
int ProgressCell(std::int64_t position, std::int64_t lumpStart,
                 std::int64_t lumpSize);
int ProgressPercentage(int cell);

}  // namespace kv

#endif  // KVELLAN6_SCREEN_PROGRESS_DISPLAY_H_
