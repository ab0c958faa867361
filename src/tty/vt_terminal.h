// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TTY_VT_TERMINAL_H_
#define KVELLAN6_TTY_VT_TERMINAL_H_

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "textscreen/terminal.h"
#include "textscreen/text_console.h"
#include "textscreen/vt_renderer.h"
#include "tty/tty_session.h"
#include "tty/window_size.h"

namespace kv {

// Takes a line for the user that is not part of the screen.
using NoteSink = std::function<void(const std::string&)>;

// The interactive backend: draws the console at the top-left of a VT/ANSI
// terminal and reads keys from its keyboard, all 25 rows of it or, in a
// window of 24 rows, all but the last. While it lives the terminal is in
// the session's modes (tty_session.h). After a stop (Ctrl-Z, then fg) or a
// change of the window's size the terminal may show anything, so the whole
// console is drawn anew. A window too small for it, from the start or
// after a resize, gets the screen as text, as the plain backend prints it,
// at the next Flush, or at once if the user is waiting at a key prompt, and
// a note that says why; the keyboard stays the session's, so the text
// waits for a key as the screen does.
class VtTerminal : public Terminal {
 public:
  // Long enough that a walk updating the progress display at every step
  // sends a few hundred updates rather than tens of thousands, short enough
  // that the display still moves smoothly.
  static constexpr std::chrono::milliseconds kHoldBack{10};

  // Writes the screen to outputFd and reads keys from inputFd; the terminal
  // is cleared at once. Changes the console reports within holdBack of the
  // last update sent wait for a later change or for Flush. rows is how many
  // of the console's rows the window shows at the start (RowsShownIn), none
  // for a window too small, which gets text from the start and is not
  // cleared; sayTooSmall hears TooSmallNote when the window becomes too
  // small.
  VtTerminal(
      int outputFd, int inputFd, ColourDepth depth,
      std::chrono::steady_clock::duration holdBack = kHoldBack,
      int rows = TextConsole::kRows,
      NoteSink sayTooSmall = [](const std::string&) {});
  ~VtTerminal() override;
  VtTerminal(const VtTerminal&) = delete;
  VtTerminal& operator=(const VtTerminal&) = delete;

  void ConsoleChanged(const TextConsole& console) override;
  // The console stays in use until the terminal goes: it is drawn again if
  // the terminal needs it while a key is awaited.
  void Flush(const TextConsole& console) override;
  // The characters of one read: a key, or keys typed together. The end of
  // the input, or an input that cannot be read, gives an empty string.
  std::optional<std::string> PollKey() override;
  void AwaitInput(std::chrono::milliseconds timeout) override;
  void ClearScreen() override;

 private:
  void Send(const TextConsole& console);
  // Handles what the session's signals reported.
  void CatchUp(const TextConsole& console);
  void FallBackToPlain(WindowSize size);

  int outputFd_;
  int inputFd_;
  std::chrono::steady_clock::duration holdBack_;
  // The console's rows the window shows, from the top.
  int rows_;
  NoteSink sayTooSmall_;
  TtySession session_;
  VtRenderer renderer_;
  std::optional<std::chrono::steady_clock::time_point> lastSend_;
  // The console last flushed, which a key prompt shows.
  const TextConsole* flushed_ = nullptr;
  // Whether the window became too small and the terminal was given up.
  bool plain_ = false;
};

}  // namespace kv

#endif  // KVELLAN6_TTY_VT_TERMINAL_H_
