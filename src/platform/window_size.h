#ifndef KVELLAN6_PLATFORM_WINDOW_SIZE_H_
#define KVELLAN6_PLATFORM_WINDOW_SIZE_H_

namespace kv {

struct WindowSize {
  int columns = 0;
  int rows = 0;
};

// The size of the terminal window on fd; 0 by 0 when fd is no terminal or
// the terminal does not tell.
WindowSize WindowSizeOf(int fd);

// Whether a window of this size shows the whole 80x25 console. One that does
// not tell its size is taken as too small to draw on.
bool HoldsTheConsole(WindowSize size);

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_WINDOW_SIZE_H_
