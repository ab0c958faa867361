// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_SCREEN_MAIN_SCREEN_H_
#define KVELLAN6_SCREEN_MAIN_SCREEN_H_

#include <optional>
#include <string>
#include <string_view>

#include "base/level_switch.h"
#include "textscreen/text_console.h"

namespace kv {

inline constexpr std::string_view kTitle = "KORVELLANMISTRAPHONICUS V1.06";
// The two footer lines; exactly 19 and 25 characters so that each footer row
// stays 80 cells wide.
inline constexpr std::string_view kFooterTop = "SHUFFLES DOOM WALLS";
inline constexpr std::string_view kFooterBottom = "NEW WALLS FOR EVERY LEVEL";

// Paints all 2,000 cells of the program's one fixed screen: the title band,
// the blue field, the panel with its shadow, the START/END table with the
// switches' digits as they were read, the WAD path as shown and the
// Status/Errors labels. Keeps no state; drawing it twice gives the same
// screen.
void DrawMainScreen(TextConsole& console, std::string_view shownPath,
                    const LevelSwitch& start, const LevelSwitch& end);

// What a run of the options in front of the switches adds to the screen,
// in two rows of the panel the original left free, from column 15 as the
// WAD's row: the levels as --levels named them, on row 8 under the START/END
// table ("Levels:   E1M1,E2M3-E2M5,E4M9"), and where the changes go, on row
// 12 ("Output:   RANDOM.WAD", or what a dry run writes). A run without them
// draws neither, and its screen is the original's.
struct RunRows {
  std::optional<std::string> levels;
  std::optional<std::string> output;
};

inline constexpr std::string_view kDryRunText = "DRY RUN: NOTHING IS WRITTEN";
inline constexpr std::string_view kDryRunWithReportText =
    "DRY RUN: ONLY THE REPORT IS WRITTEN";

// Each text is upper-cased as the WAD's path is, and one too long for the
// panel ends in "..." at its edge.
void DrawRunRows(TextConsole& console, const RunRows& rows);

// Paints the START/END table alone, as DrawMainScreen does: the run draws
// it again once it knows the first and the last level it rewrites. A world
// past 9 (MAP82 to MAP99 lie in worlds 10 and 11) takes the blank before
// its digits, so that every other cell stays where it is.
void DrawLevelTable(TextConsole& console, const LevelSwitch& start,
                    const LevelSwitch& end);

}  // namespace kv

#endif  // KVELLAN6_SCREEN_MAIN_SCREEN_H_
