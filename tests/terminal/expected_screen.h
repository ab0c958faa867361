// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_TERMINAL_EXPECTED_SCREEN_H_
#define KVELLAN6_TESTS_TERMINAL_EXPECTED_SCREEN_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/level_switch.h"
#include "terminal/captured_screen.h"
#include "textscreen/text_console.h"
#include "textscreen/vt_renderer.h"

namespace kv::testing {

// The Unicode character a PC screen shows for one of the code-page 437 codes
// that these tests put on the screen: printable ASCII, the three block
// characters of the main screen and the pictures of the control codes that
// the tests' paths hold. Kept apart from the program's own table, so that a
// fault there shows here. Throws std::out_of_range for any other code.
char32_t ExpectedGlyph(std::uint8_t code);

// The screen that a run whose WAD is missing leaves at its prompt: the main
// screen with the digits and path as read, "FILE NOT FOUND " and the path on
// the error line, the prompt on the status line.
TextConsole MissingWadScreen(const std::string& shownPath,
                             const LevelSwitch& start, const LevelSwitch& end);

// The row as a plain-output line: each cell's glyph in UTF-8, trailing
// blanks removed.
std::string ExpectedPlainLine(const TextConsole& console, int row);

// How a terminal taking colours at the given depth reports a console cell:
// the foreground code modulo 16 and the background code modulo 8 in the PC
// palette, as ANSI colours (bright for foregrounds 8-15) or as the VGA
// palette's 24-bit values; blinking for a foreground of 16 or more. Without
// colour, in the terminal's own colours, inverted on a light grey
// background.
TerminalCell ExpectedCell(const Cell& cell, ColourDepth depth);

// Every cell whose glyph or colours on the terminal differ from the
// console's, as "(row, column): want ..., got ...".
std::vector<std::string> CellMismatches(const TextConsole& console,
                                        const CapturedScreen& screen,
                                        ColourDepth depth);

// How many cells differ, and the first few of them.
std::string DescribeMismatches(const std::vector<std::string>& mismatches);

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_TERMINAL_EXPECTED_SCREEN_H_
