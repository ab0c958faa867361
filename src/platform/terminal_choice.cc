/*
 * Decides between drawing the screen and printing plain text. OpenTerminal gathers the facts from
 * the process, while the two choosers judge only what they are passed. The colour depth is worked
 * out only once the screen is chosen.
 */
#include "platform/terminal_choice.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "platform/vt_terminal.h"
#include "platform/window_size.h"
#include "textscreen/plain_terminal.h"
#include "textscreen/text_console.h"

namespace kv {

namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  // getenv gives null for an unset variable, and a string_view must not be built from null.
  return value == nullptr ? std::string_view() : std::string_view(value);
}

}  // namespace

TerminalKind ChooseTerminalKind(bool outputIsTerminal, int columns, int rows,
                                std::string_view term) {
  const bool fits = HoldsTheConsole(WindowSize{columns, rows});
  // An 80x24 window is one row short and gets plain text whatever TERM says; an unset TERM does
  // not rule the screen out.
  return outputIsTerminal && fits && term != "dumb" ? TerminalKind::kVt
                                                    : TerminalKind::kPlain;
}

ColourDepth ColourDepthFor(std::string_view noColor,
                           std::string_view colorterm) {
  if (!noColor.empty()) return ColourDepth::kNoColour;
  return colorterm == "truecolor" || colorterm == "24bit"
             ? ColourDepth::kTrueColour
             : ColourDepth::kAnsi16;
}

std::unique_ptr<Terminal> OpenTerminal() {
  const bool outputIsTerminal = isatty(STDOUT_FILENO) == 1;
  const WindowSize size = WindowSizeOf(STDOUT_FILENO);
  if (ChooseTerminalKind(outputIsTerminal, size.columns, size.rows,
                         Environment("TERM")) == TerminalKind::kPlain) {
    return std::make_unique<PlainTerminal>(std::cout);
  }
  // Anything already printed through std::cout must reach the terminal
  // before the screen does.
  std::cout.flush();
  return std::make_unique<VtTerminal>(
      STDOUT_FILENO, STDIN_FILENO,
      ColourDepthFor(Environment("NO_COLOR"), Environment("COLORTERM")));
}

}  // namespace kv
