// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TTY_VT_TERMINAL_H_
#define KVELLAN6_TTY_VT_TERMINAL_H_

#include <chrono>
#include <functional>
#include <memory>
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

// The interactive backend: draws the console at the top-left of a VT or
// ANSI terminal and reads keys from its keyboard. The window shows all 25
// rows of the console, or all but the last in a window of 24 rows. While it
// lives, the terminal is in the session's modes (tty_session.h). After a
// stop (Ctrl-Z, then fg) or a resize the window may show anything, so the
// whole console is drawn again. A window too small for the drawing, from
// the start or after a resize, gets the screen as text instead, as the
// plain backend prints it, and a note that says why. The text is printed
// at the next Flush, or at once while a key prompt waits, and still waits
// for a key.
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
  // How the window shows the console: drawn, or as text.
  class Screen;
  class DrawnScreen;
  class TextScreen;

  // Takes what the session's signals reported, and mends the screen after
  // it; true when the window has just become too small for the drawing and
  // the screen has turned to text.
  bool CatchUp(const TextConsole& console);
  void FallBackToText(WindowSize size);

  int outputFd_;
  int inputFd_;
  NoteSink sayTooSmall_;
  TtySession session_;
  // After the session, so that it goes first: the drawing leaves the cursor
  // below it while the terminal is still in the session's modes.
  std::unique_ptr<Screen> screen_;
  // The console last flushed, which a key prompt shows.
  const TextConsole* flushed_ = nullptr;
};

}  // namespace kv

#endif  // KVELLAN6_TTY_VT_TERMINAL_H_
