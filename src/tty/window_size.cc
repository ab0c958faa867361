// SPDX-License-Identifier: GPL-2.0-or-later
#include "tty/window_size.h"

#include <sys/ioctl.h>

#include "textscreen/text_console.h"

namespace kv {

// Measures a window, decides how many console rows it can show and words the note for one that
// shows none; a size that cannot be asked becomes 0 by 0, which yields no rows and a wording of
// its own.
WindowSize WindowSizeOf(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return WindowSize{};
  return WindowSize{size.ws_col, size.ws_row};
}

int RowsShownIn(WindowSize size) {
  // Width is checked first, as no height makes up for it: 79x50 gives 0, 80x24 gives 24 and 80x23
  // gives 0.
  if (size.columns < TextConsole::kColumns) return 0;
  if (size.rows >= TextConsole::kRows) return TextConsole::kRows;
  // Row 25 holds only the lower line of the footer's band: the screen says
  // everything without it.
  if (size.rows == TextConsole::kRows - 1) return TextConsole::kRows - 1;
  return 0;
}

std::string TooSmallNote(WindowSize size) {
  std::string note = "the screen needs ";
  note.append(std::to_string(TextConsole::kColumns))
      .append("x")
      .append(std::to_string(TextConsole::kRows));
  if (size.columns == 0 && size.rows == 0) {
    note.append(" (this terminal does not tell its size)");
  } else {
    note.append(" (this terminal is ")
        .append(std::to_string(size.columns))
        .append("x")
        .append(std::to_string(size.rows))
        .append(")");
  }
  return note.append("; shown as text");
}

}  // namespace kv
