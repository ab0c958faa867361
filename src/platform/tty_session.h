#ifndef KVELLAN6_PLATFORM_TTY_SESSION_H_
#define KVELLAN6_PLATFORM_TTY_SESSION_H_

#include <signal.h>
#include <termios.h>

#include <array>

namespace kv {

// Puts a terminal into the modes a full-screen display needs (keyboard raw
// and without echo when the input is a terminal, cursor hidden, no automatic
// wrap at the right margin) and puts it back on every way out: when the
// session ends, and on SIGINT, SIGTERM and SIGHUP, after which the signal
// ends the process as it would have done. One session at a time; neither
// descriptor is closed.
class TtySession {
 public:
  TtySession(int outputFd, int inputFd);
  ~TtySession();
  TtySession(const TtySession&) = delete;
  TtySession& operator=(const TtySession&) = delete;

 private:
  void InstallHandlers();
  void RestoreHandlers();

  int outputFd_;
  int inputFd_;
  bool keyboardRaw_ = false;
  termios savedModes_{};
  std::array<struct sigaction, 3> previousActions_{};
  std::array<bool, 3> handled_{};
};

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_TTY_SESSION_H_
