// SPDX-License-Identifier: GPL-2.0-or-later
#include "tty/terminal_choice.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "textscreen/plain_terminal.h"
#include "textscreen/text_console.h"
#include "tty/window_size.h"

namespace kv {

namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

TerminalKind ChooseTerminalKind(bool outputIsTerminal, int columns, int rows,
                                std::string_view term) {
  if (!outputIsTerminal || term == "dumb") return TerminalKind::kPlain;
  return RowsShownIn(WindowSize{columns, rows}) > 0 ? TerminalKind::kVt
                                                    : TerminalKind::kTooSmall;
}

ColourDepth ColourDepthFor(std::string_view noColor,
                           std::string_view colorterm) {
  if (!noColor.empty()) return ColourDepth::kNoColour;
  return colorterm == "truecolor" || colorterm == "24bit"
             ? ColourDepth::kTrueColour
             : ColourDepth::kAnsi16;
}

std::unique_ptr<Terminal> OpenTerminal(const NoteSink& say) {
  const bool outputIsTerminal = isatty(STDOUT_FILENO) == 1;
  const WindowSize size = WindowSizeOf(STDOUT_FILENO);
  const TerminalKind kind = ChooseTerminalKind(outputIsTerminal, size.columns,
                                               size.rows, Environment("TERM"));
  if (kind == TerminalKind::kPlain) {
    return std::make_unique<PlainTerminal>(std::cout);
  }
  // The user watches this terminal: a window too small for the screen gets
  // it as text, which waits for a key as the screen does, since it says
  // PRESS ANY KEY TO EXIT.
  if (kind == TerminalKind::kTooSmall) say(TooSmallNote(size));
  // Anything already printed through std::cout must reach the terminal
  // before the screen does.
  std::cout.flush();
  return std::make_unique<VtTerminal>(
      STDOUT_FILENO, STDIN_FILENO,
      ColourDepthFor(Environment("NO_COLOR"), Environment("COLORTERM")),
      VtTerminal::kHoldBack, RowsShownIn(size), say);
}

}  // namespace kv
