#include "platform/tty_session.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/descriptor_output.h"
#include "platform/fault.h"

namespace kv {

namespace {

constexpr std::array<int, 3> kSignals = {SIGINT, SIGTERM, SIGHUP};

// Shows the cursor, wraps again and leaves the colours as the terminal's own.
constexpr char kRestore[] = "\x1b[0m\x1b[?7h\x1b[?25h";
// Also leaves the cursor below the 80x25 drawing, which a signal interrupts.
constexpr char kRestoreOnSignal[] = "\x1b[0m\x1b[25;1H\r\n\x1b[?7h\x1b[?25h";
constexpr char kStart[] = "\x1b[?25l\x1b[?7l";

// What the signal handlers restore. Set before the handlers are installed and
// only read by them, so they need no locking.
struct SignalRestore {
  bool active = false;
  int outputFd = -1;
  int inputFd = -1;
  bool keyboardRaw = false;
  termios modes{};
};
SignalRestore signalRestore;

// Uses only async-signal-safe calls.
void RestoreAndReraise(int signal) {
  // The process is about to end: a failed write leaves nothing to do.
  [[maybe_unused]] const ssize_t written = write(
      signalRestore.outputFd, kRestoreOnSignal, sizeof kRestoreOnSignal - 1);
  if (signalRestore.keyboardRaw) {
    tcsetattr(signalRestore.inputFd, TCSANOW, &signalRestore.modes);
  }
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(signal, &defaultAction, nullptr);
  // Still blocked inside its handler, the signal arrives again on return and
  // ends the process with the default action, so the exit status shows it.
  raise(signal);
}

[[noreturn]] void ThrowSystemFault(const std::string& what) {
  throw Fault(what + ": " + std::strerror(errno));
}

}  // namespace

TtySession::TtySession(int outputFd, int inputFd)
    : outputFd_(outputFd), inputFd_(inputFd) {
  if (signalRestore.active) throw Fault("a terminal session is already open");
  if (isatty(inputFd_) == 1) {
    if (tcgetattr(inputFd_, &savedModes_) != 0) {
      ThrowSystemFault("cannot read the terminal's modes");
    }
    keyboardRaw_ = true;
  }
  signalRestore =
      SignalRestore{true, outputFd_, inputFd_, keyboardRaw_, savedModes_};
  try {
    InstallHandlers();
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
  } catch (...) {
    if (keyboardRaw_) tcsetattr(inputFd_, TCSANOW, &savedModes_);
    RestoreHandlers();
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
  RestoreHandlers();
}

void TtySession::InstallHandlers() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    struct sigaction previous {};
    if (sigaction(kSignals[i], nullptr, &previous) != 0) {
      ThrowSystemFault("cannot read a signal's action");
    }
    // A signal ignored by whoever started us (nohup, a background job) stays
    // ignored.
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RestoreAndReraise;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) sigaddset(&action.sa_mask, signal);
    if (sigaction(kSignals[i], &action, &previousActions_[i]) != 0) {
      ThrowSystemFault("cannot catch a signal");
    }
    handled_[i] = true;
  }
}

void TtySession::RestoreHandlers() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (handled_[i]) sigaction(kSignals[i], &previousActions_[i], nullptr);
    handled_[i] = false;
  }
  signalRestore.active = false;
}

}  // namespace kv
