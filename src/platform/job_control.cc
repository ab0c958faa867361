// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/job_control.h"

#include <signal.h>

#include <array>
#include <cerrno>

#include "base/fault.h"

namespace kv {
namespace {

constexpr std::array<int, 3> kStopSignals = {SIGTSTP, SIGTTIN, SIGTTOU};
constexpr std::array<int, 1> kContinueSignal = {SIGCONT};

// Set only while no handler can run (see the guard's constructor).
UndoWhileStopped::Action undoAction = nullptr;
UndoWhileStopped::Action redoAction = nullptr;
void* actionContext = nullptr;

void UndoAndStop(int signal) {
  const int savedErrno = errno;
  undoAction(actionContext);
  // The default action stops the process; the handler comes back once it
  // goes on. Blocked while its handler runs, the signal raised here waits
  // until it is unblocked.
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  struct sigaction own {};
  sigaction(signal, &defaultAction, &own);
  raise(signal);
  sigset_t just;
  sigemptyset(&just);
  sigaddset(&just, signal);
  sigset_t previous;
  sigprocmask(SIG_UNBLOCK, &just, &previous);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  sigaction(signal, &own, nullptr);
  redoAction(actionContext);
  errno = savedErrno;
}

void Redo(int) {
  const int savedErrno = errno;
  redoAction(actionContext);
  errno = savedErrno;
}

}  // namespace

UndoWhileStopped::UndoWhileStopped(Action undo, Action redo, void* context) {
  if (undoAction != nullptr) throw Fault("the job is already guarded");
  undoAction = undo;
  redoAction = redo;
  actionContext = context;
  try {
    // A stop inside a stop's handler would undo twice.
    continues_.emplace(kContinueSignal, Redo, SignalSet(kStopSignals));
    stops_.emplace(kStopSignals, UndoAndStop, SignalSet(kStopSignals));
  } catch (...) {
    continues_.reset();
    undoAction = nullptr;
    throw;
  }
}

UndoWhileStopped::~UndoWhileStopped() {
  stops_.reset();
  continues_.reset();
  undoAction = nullptr;
  redoAction = nullptr;
  actionContext = nullptr;
}

}  // namespace kv
