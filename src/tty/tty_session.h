// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TTY_TTY_SESSION_H_
#define KVELLAN6_TTY_TTY_SESSION_H_

#include <termios.h>

#include <atomic>
#include <optional>

#include "platform/caught_signals.h"
#include "platform/fatal_signals.h"
#include "platform/job_control.h"

namespace kv {

// What happened to the terminal since the session last looked, as signals
// told it.
struct TerminalEvents {
  // The process was stopped and went on: the terminal's modes are set
  // again, and what it shows may be anything.
  bool continued = false;
  // The window changed its size.
  bool resized = false;
};

// What a session takes of the terminal: the modes of a full-screen display,
// or, for text that the terminal prints as the shell's own lines, only the
// keyboard's.
enum class TtyModes { kScreenAndKeyboard, kKeyboard };

// Puts a terminal into the modes a display needs (keyboard raw and without
// echo when the input is a terminal; for the screen also the cursor hidden
// and no automatic wrap at the right margin) and puts it back on every way
// out: when the session ends, and on every signal that ends the process,
// after which the signal ends it as it would have done. A stop (Ctrl-Z)
// puts the terminal back for the shell, and going on again sets it up once
// more. Neither descriptor is closed.
class TtySession {
 public:
  TtySession(int outputFd, int inputFd,
             TtyModes modes = TtyModes::kScreenAndKeyboard);
  ~TtySession();
  TtySession(const TtySession&) = delete;
  TtySession& operator=(const TtySession&) = delete;

  // Readable while events wait, so that a wait for a key ends for them too.
  int eventFd() const { return eventPipe_[0]; }
  // The events since the last call; cheap when there are none. After a
  // stop the terminal is set up again here, not in the signal handler, so
  // that its sequences never land inside the drawing's.
  TerminalEvents TakeEvents();
  // Gives the screen's modes back now, for good, and keeps the keyboard's:
  // the display has turned to text, which still waits for a key.
  void LeaveScreen();

 private:
  void SetUp();
  // Puts the terminal back and drops the handlers and their pipe.
  void Release();
  void DrainEventPipe();
  // Uses only async-signal-safe calls.
  void Restore(const char* sequence, std::size_t length);
  void Notify(std::atomic<bool>& event);
  static void RestoreOnSignal(void* context);
  static void SetUpAgainLater(void* context);
  static void OnResize(int signal);

  int outputFd_;
  int inputFd_;
  bool keyboardRaw_ = false;
  // Whether the session holds the screen's modes too; read by the signal
  // handlers.
  std::atomic<bool> screen_;
  termios savedModes_{};
  termios rawModes_{};
  // Whether the terminal may be in the session's modes, so that a restore
  // that finds it put back already does nothing.
  std::atomic<bool> ours_{false};
  std::atomic<bool> continued_{false};
  std::atomic<bool> resized_{false};
  // Written by the signal handlers, read by eventFd's reader.
  int eventPipe_[2] = {-1, -1};
  // Made once the modes to restore are known, and dropped only after the
  // destructor has put them back, so that a signal in between still does.
  std::optional<UndoOnFatalSignal> undoOnSignal_;
  std::optional<UndoWhileStopped> undoWhileStopped_;
  std::optional<CaughtSignals> resizes_;
};

}  // namespace kv

#endif  // KVELLAN6_TTY_TTY_SESSION_H_
