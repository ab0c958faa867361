/*
 * Asks the terminal driver for a window's size and compares it with the console's.
 */
#include "platform/window_size.h"

#include <sys/ioctl.h>

#include "textscreen/text_console.h"

namespace kv {

WindowSize WindowSizeOf(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return WindowSize{};
  return WindowSize{size.ws_col, size.ws_row};
}

bool HoldsTheConsole(WindowSize size) {
  // Both must fit: 80x25 passes, 132x24 does not.
  return size.columns >= TextConsole::kColumns &&
         size.rows >= TextConsole::kRows;
}

}  // namespace kv
