// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_SCREEN_MAIN_SCREEN_H_
#define KVELLAN6_SCREEN_MAIN_SCREEN_H_

#include <string_view>

#include "base/level_switch.h"
#include "textscreen/text_console.h"

namespace kv {

inline constexpr std::string_view kTitle = "KORVELLANMISTRAPHONICUS V1.06";
// The two footer lines; exactly 19 and 25 characters so that each footer row
// stays 80 cells wide.
inline constexpr std::string_view kFooterTop = "SHUFFLES DOOM WALLS";
inline constexpr std::string_view kFooterBottom = "NEW WALLS FOR EVERY LEVEL";

// A world or level that the START/END table leaves blank: the levels that
// --levels all chooses are known only once the WAD's directory is read.
inline constexpr int kNotYetKnown = -1;

// Paints all 2,000 cells of the program's one fixed screen: the title band,
// the blue field, the panel with its shadow, the START/END table with the
// switches' digits as they were read, the WAD path as shown and the
// Status/Errors labels. Keeps no state; drawing it twice gives the same
// screen.
void DrawMainScreen(TextConsole& console, std::string_view shownPath,
                    const LevelSwitch& start, const LevelSwitch& end);

// Paints the START/END table alone, as DrawMainScreen does: the run draws
// it again once it knows the first and the last level it rewrites. A world
// past 9 (MAP82 to MAP99 lie in worlds 10 and 11) takes the blank before
// its digits, so that every other cell stays where it is.
void DrawLevelTable(TextConsole& console, const LevelSwitch& start,
                    const LevelSwitch& end);

}  // namespace kv

#endif  // KVELLAN6_SCREEN_MAIN_SCREEN_H_
