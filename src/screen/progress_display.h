#ifndef KVELLAN6_SCREEN_PROGRESS_DISPLAY_H_
#define KVELLAN6_SCREEN_PROGRESS_DISPLAY_H_

#include <cstdint>

#include "platform/text_console.h"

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

// The bar cell, 1 to 60, and its percentage, 1 to 100.
int ProgressCell(std::int64_t position, std::int64_t lumpStart,
                 std::int64_t lumpSize);
int ProgressPercentage(int cell);

}  // namespace kv

#endif  // KVELLAN6_SCREEN_PROGRESS_DISPLAY_H_
