// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_SCREEN_STATUS_LINES_H_
#define KVELLAN6_SCREEN_STATUS_LINES_H_

#include <string>
#include <string_view>

#include "textscreen/text_console.h"

namespace kv {

// The status line (row 10) and the error line (row 11), both from column 23,
// right of the labels that the main screen paints. The status line is
// overwritten, never cleared: each text reaches at least as far right as the
// visible characters of the one before it, so none is left standing.

enum class LineEnd { kNo, kYes };

inline constexpr std::string_view kInitializeText = "INITIALIZE";
inline constexpr std::string_view kExitPromptText = "PRESS ANY KEY TO EXIT";
// "FOUND ", the count, " LEVELS ": FOUND  27  LEVELS .
std::string LevelsFoundText(long long levelCount);
// "LEVEL", the level number, the percentage, "%" and five blanks, the blanks
// covering what a longer text before it left: LEVEL 1  50 %     .
std::string ProgressText(int levelNumber, int percentage);

void ShowStatus(TextConsole& console, std::string_view text, LineEnd lineEnd);
// Prints errorText unchanged and ends the line; an empty text paints nothing.
void ShowError(TextConsole& console, std::string_view errorText);

}  // namespace kv

#endif  // KVELLAN6_SCREEN_STATUS_LINES_H_
