// SPDX-License-Identifier: GPL-2.0-or-later
#include "tty/tty_session.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "base/fault.h"
#include "tty/descriptor_output.h"

namespace kv {

namespace {

// Shows the cursor, wraps again and leaves the colours as the terminal's own.
constexpr char kRestore[] = "\x1b[0m\x1b[?7h\x1b[?25h";
// Also leaves the cursor below the 80x25 drawing, which a signal interrupts,
// so that what the shell prints next does not land inside it.
constexpr char kRestoreOnSignal[] = "\x1b[0m\x1b[25;1H\r\n\x1b[?7h\x1b[?25h";
constexpr char kStart[] = "\x1b[?25l\x1b[?7l";

constexpr std::array<int, 1> kResizeSignal = {SIGWINCH};

static_assert(std::atomic<bool>::is_always_lock_free,
              "the signal handlers set the session's flags");

// Two sessions would fight over one terminal's modes. The resize handler
// finds the session here.
TtySession* openSession = nullptr;

[[noreturn]] void ThrowSystemFault(const std::string& what) {
  throw Fault(what + ": " + std::strerror(errno));
}

bool InBackground(int terminalFd) {
  const pid_t foreground = tcgetpgrp(terminalFd);
  return foreground > 0 && foreground != getpgrp();
}

}  // namespace

TtySession::TtySession(int outputFd, int inputFd, TtyModes modes)
    : outputFd_(outputFd),
      inputFd_(inputFd),
      screen_(modes == TtyModes::kScreenAndKeyboard) {
  if (openSession != nullptr) {
    throw Fault("a terminal session is already open");
  }
  if (isatty(inputFd_) == 1) {
    if (tcgetattr(inputFd_, &savedModes_) != 0) {
      ThrowSystemFault("cannot read the terminal's modes");
    }
    keyboardRaw_ = true;
    // Non-canonical without echo: a key counts as soon as it is pressed and
    // does not print over the screen. Keys typed earlier stay to be read,
    // and Ctrl-C still raises SIGINT.
    rawModes_ = savedModes_;
    rawModes_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    rawModes_.c_cc[VMIN] = 1;
    rawModes_.c_cc[VTIME] = 0;
  }
  if (pipe2(eventPipe_, O_NONBLOCK | O_CLOEXEC) != 0) {
    ThrowSystemFault("cannot make a pipe for the terminal's events");
  }
  openSession = this;
  try {
    undoOnSignal_.emplace(RestoreOnSignal, this);
    undoWhileStopped_.emplace(RestoreOnSignal, SetUpAgainLater, this);
    resizes_.emplace(kResizeSignal, OnResize, SignalSet(kResizeSignal));
    SetUp();
  } catch (...) {
    Release();
    throw;
  }
}

TtySession::~TtySession() { Release(); }

void TtySession::Release() {
  Restore(kRestore, sizeof kRestore - 1);
  // The handlers go before the pipe they write to.
  resizes_.reset();
  undoWhileStopped_.reset();
  undoOnSignal_.reset();
  close(eventPipe_[0]);
  close(eventPipe_[1]);
  openSession = nullptr;
}

TerminalEvents TtySession::TakeEvents() {
  if (!continued_.load() && !resized_.load()) return {};
  const TerminalEvents events{continued_.exchange(false),
                              resized_.exchange(false)};
  // Emptied after the flags are taken: an event that comes in between keeps
  // its flag for the next call.
  DrainEventPipe();
  if (events.continued) SetUp();
  return events;
}

void TtySession::DrainEventPipe() {
  char drained[64];
  while (read(eventPipe_[0], drained, sizeof drained) > 0) {
  }
}

void TtySession::LeaveScreen() {
  if (!screen_) return;
  // Written before the flag goes, so that a signal in between restores the
  // screen's modes once more rather than not at all.
  if (ours_) {
    // As on the way out, a failed write leaves nothing to be done.
    [[maybe_unused]] const ssize_t written =
        write(outputFd_, kRestore, sizeof kRestore - 1);
  }
  screen_ = false;
}

void TtySession::SetUp() {
  // A job in the background may not take the terminal from the shell: as a
  // change of modes would, this stops it until it is brought to the
  // foreground. A job that no shell controls carries on.
  if (InBackground(keyboardRaw_ ? inputFd_ : outputFd_)) {
    raise(SIGTTOU);
    // Going on, the stop asked for a set-up, and this is it; asked again,
    // a stop that the system refuses would come back here for ever.
    continued_ = false;
    DrainEventPipe();
  }
  // Marked first, so that a signal from here on puts back whatever of the
  // set-up has happened.
  ours_ = true;
  if (keyboardRaw_) {
    while (tcsetattr(inputFd_, TCSANOW, &rawModes_) != 0) {
      if (errno != EINTR) ThrowSystemFault("cannot set the terminal's modes");
    }
  }
  if (screen_) WriteAll(outputFd_, kStart);
}

void TtySession::Restore(const char* sequence, std::size_t length) {
  if (!ours_.exchange(false)) return;
  if (screen_) {
    // Nothing can be done about a failed write: the terminal is being left.
    [[maybe_unused]] const ssize_t written = write(outputFd_, sequence, length);
  }
  if (keyboardRaw_) tcsetattr(inputFd_, TCSANOW, &savedModes_);
}

void TtySession::Notify(std::atomic<bool>& event) {
  event = true;
  // A full pipe is readable already.
  const char byte = 0;
  [[maybe_unused]] const ssize_t written = write(eventPipe_[1], &byte, 1);
}

void TtySession::RestoreOnSignal(void* context) {
  static_cast<TtySession*>(context)->Restore(kRestoreOnSignal,
                                             sizeof kRestoreOnSignal - 1);
}

void TtySession::SetUpAgainLater(void* context) {
  auto& session = *static_cast<TtySession*>(context);
  session.Notify(session.continued_);
}

void TtySession::OnResize(int) {
  const int savedErrno = errno;
  if (openSession != nullptr) openSession->Notify(openSession->resized_);
  errno = savedErrno;
}

}  // namespace kv
