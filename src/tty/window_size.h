// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TTY_WINDOW_SIZE_H_
#define KVELLAN6_TTY_WINDOW_SIZE_H_

#include <string>

namespace kv {

struct WindowSize {
  int columns = 0;
  int rows = 0;
};

// The size of the terminal window on fd; 0 by 0 when fd is no terminal or
// the terminal does not tell.
WindowSize WindowSizeOf(int fd);

// How many of the console's rows, from the top, a window of this size
// shows: all 25; all but the last, the footer's lower line, in a window of
// 24 rows, the size most terminal programs open with; or none in a smaller
// window, or one that does not tell its size.
int RowsShownIn(WindowSize size);

// Why a window that shows none of them gets the screen as text:
// "the screen needs 80x25 (this terminal is 72x20); shown as text".
std::string TooSmallNote(WindowSize size);

}  // namespace kv

#endif  // KVELLAN6_TTY_WINDOW_SIZE_H_
