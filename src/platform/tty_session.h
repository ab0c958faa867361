#ifndef KVELLAN6_PLATFORM_TTY_SESSION_H_
#define KVELLAN6_PLATFORM_TTY_SESSION_H_

#include <termios.h>

#include <optional>

#include "platform/fatal_signals.h"

namespace kv {

// Puts a terminal into the modes a full-screen display needs (keyboard raw
// and without echo when the input is a terminal, cursor hidden, no automatic
// wrap at the right margin) and puts it back on every way out: when the
// session ends, and on SIGINT, SIGTERM and SIGHUP, after which the signal
// ends the process as it would have done. Neither descriptor is closed.
class TtySession {
 public:
  TtySession(int outputFd, int inputFd);
  ~TtySession();
  TtySession(const TtySession&) = delete;
  TtySession& operator=(const TtySession&) = delete;

 private:
  static void RestoreOnSignal(void* context);

  int outputFd_;
  int inputFd_;
  bool keyboardRaw_ = false;
  termios savedModes_{};
  // Made once the modes to restore are known, and dropped only after the
  // destructor has put them back, so that a signal in between still does.
  std::optional<UndoOnFatalSignal> undoOnSignal_;
};

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_TTY_SESSION_H_
