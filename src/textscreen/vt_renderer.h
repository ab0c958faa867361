// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTSCREEN_VT_RENDERER_H_
#define KVELLAN6_TEXTSCREEN_VT_RENDERER_H_

#include <array>
#include <string>
#include <string_view>

#include "textscreen/text_console.h"

namespace kv {

// How a terminal takes colours: the 16 ANSI colours of its own palette,
// exact 24-bit values, or none at all, for a user who asked for none. Without
// colour every cell shows in the terminal's own colours, and only what is
// not colour stays: the characters, the blink, and the light grey
// background, which shows as inverse video, as it did on the PC's monochrome
// screen, so that the filled part of the progress bar still shows.
enum class ColourDepth { kAnsi16, kTrueColour, kNoColour };

// Turns the console into the ANSI/VT escape sequences that bring the 80x25
// area at a terminal's top-left up to date. It remembers what the terminal
// shows, so that each update sends only the cells that changed, moves the
// cursor only where the next cell is not already under it, and sets colours
// only when they differ from the last ones set. Characters go out as their
// CP437 glyphs in UTF-8, so no byte of cell content is a control character.
class VtRenderer {
 public:
  // Leaves the cursor on a fresh line below the 80x25 area, so that what
  // comes after the program does not overwrite the drawing.
  static constexpr std::string_view kBelowScreen = "\x1b[0m\x1b[25;1H\r\n";

  explicit VtRenderer(ColourDepth depth);

  // The bytes that make the terminal show the console's top rows, all of
  // them unless told; empty when it shows them already. Nothing is sent
  // for the rows below, which a smaller window has no room for.
  std::string Update(const TextConsole& console, int rows = TextConsole::kRows);
  // The bytes that reset the colours, clear the whole terminal and home the
  // cursor. Afterwards the next update draws every cell.
  std::string Clear();
  // Whether anything has been drawn since the last clear.
  bool showsDrawing() const { return showsDrawing_; }

 private:
  // The cell as the terminal shows it at this depth; cells that look the
  // same need not be sent again.
  Cell Appearance(const Cell& cell) const;
  void MoveTo(int row, int column, std::string& out);
  void SetColours(const Cell& cell, std::string& out);

  ColourDepth depth_;
  // What each cell of the terminal shows; a foreground of kUnknown marks a
  // cell whose content nobody knows.
  std::array<Cell, TextConsole::kRows * TextConsole::kColumns> shown_;
  // Where the terminal's cursor is; 0 when not known.
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  // The colours last set, as a cell's pair; kUnknown when not known.
  Cell colours_;
  bool showsDrawing_ = false;
};

}  // namespace kv

#endif  // KVELLAN6_TEXTSCREEN_VT_RENDERER_H_
