#include "platform/tty_session.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/fault.h"
#include "platform/descriptor_output.h"

namespace kv {

namespace {

// Shows the cursor, wraps again and leaves the colours as the terminal's own.
constexpr char kRestore[] = "\x1b[0m\x1b[?7h\x1b[?25h";
// Also leaves the cursor below the 80x25 drawing, which a signal interrupts.
constexpr char kRestoreOnSignal[] = "\x1b[0m\x1b[25;1H\r\n\x1b[?7h\x1b[?25h";
constexpr char kStart[] = "\x1b[?25l\x1b[?7l";

// Two sessions would fight over one terminal's modes.
bool sessionOpen = false;

[[noreturn]] void ThrowSystemFault(const std::string& what) {
  throw Fault(what + ": " + std::strerror(errno));
}

}  // namespace

TtySession::TtySession(int outputFd, int inputFd)
    : outputFd_(outputFd), inputFd_(inputFd) {
  if (sessionOpen) throw Fault("a terminal session is already open");
  if (isatty(inputFd_) == 1) {
    if (tcgetattr(inputFd_, &savedModes_) != 0) {
      ThrowSystemFault("cannot read the terminal's modes");
    }
    keyboardRaw_ = true;
  }
  undoOnSignal_.emplace(RestoreOnSignal, this);
  try {
    if (keyboardRaw_) {
      // Non-canonical without echo: a key counts as soon as it is pressed and
      // does not print over the screen. Keys typed earlier stay to be read,
      // and Ctrl-C still raises SIGINT.
      termios raw = savedModes_;
      raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      if (tcsetattr(inputFd_, TCSANOW, &raw) != 0) {
        ThrowSystemFault("cannot set the terminal's modes");
      }
    }
    WriteAll(outputFd_, kStart);
    sessionOpen = true;
  } catch (...) {
    if (keyboardRaw_) tcsetattr(inputFd_, TCSANOW, &savedModes_);
    undoOnSignal_.reset();
    throw;
  }
}

TtySession::~TtySession() {
  // A destructor cannot report a failure, and the terminal is being left in
  // any case; the handlers stay until the modes are back, so that a signal
  // in between still restores them.
  [[maybe_unused]] const ssize_t written =
      write(outputFd_, kRestore, sizeof kRestore - 1);
  if (keyboardRaw_) tcsetattr(inputFd_, TCSANOW, &savedModes_);
  sessionOpen = false;
}

// Uses only async-signal-safe calls.
void TtySession::RestoreOnSignal(void* context) {
  const auto& session = *static_cast<const TtySession*>(context);
  // The process is about to end: a failed write leaves nothing to do.
  [[maybe_unused]] const ssize_t written =
      write(session.outputFd_, kRestoreOnSignal, sizeof kRestoreOnSignal - 1);
  if (session.keyboardRaw_) {
    tcsetattr(session.inputFd_, TCSANOW, &session.savedModes_);
  }
}

}  // namespace kv
