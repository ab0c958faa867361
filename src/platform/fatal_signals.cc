// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/fatal_signals.h"

#include <signal.h>

#include <array>
#include <optional>
#include <vector>

#include "base/fault.h"
#include "platform/caught_signals.h"

namespace kv {
namespace {

// Every signal whose default action ends the process, but SIGKILL, which
// cannot be caught: those a user or the system sends (Ctrl-C, Ctrl-\, kill,
// a hang-up, a closed pipe, a timer, a resource limit) and those of a crash,
// so that even a crash leaves a usable terminal behind.
std::vector<int> FatalSignals() {
  std::vector<int> signals = {
      SIGHUP,    SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
      SIGFPE,    SIGUSR1, SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
      SIGXCPU,   SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL, SIGSYS,
#ifdef SIGSTKFLT
      SIGSTKFLT,
#endif
#ifdef SIGPWR
      SIGPWR,
#endif
  };
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    signals.push_back(signal);
  }
  return signals;
}

const std::vector<int>& fatalSignals() {
  static const std::vector<int> signals = FatalSignals();
  return signals;
}

struct Undo {
  const UndoOnFatalSignal* guard;
  UndoOnFatalSignal::Action action;
  void* context;
};

// A run needs three at most: the terminal, the PWAD and the report.
constexpr int kMaxUndos = 4;

// Changed only with the fatal signals blocked, so the handler never sees a
// half-made entry.
std::array<Undo, kMaxUndos> undos;
volatile sig_atomic_t undoCount = 0;
std::optional<CaughtSignals> caught;

void RunUndosAndReraise(int signal) {
  for (int i = undoCount - 1; i >= 0; --i) undos[i].action(undos[i].context);
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(signal, &defaultAction, nullptr);
  // Still blocked inside its handler, the signal arrives again on return and
  // ends the process with the default action, so the exit status shows it.
  // A crash does the same: its instruction is never run again.
  raise(signal);
}

// Blocks the fatal signals for the life of a scope.
class FatalSignalsBlocked {
 public:
  FatalSignalsBlocked() {
    const sigset_t set = SignalSet(fatalSignals());
    sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~FatalSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

}  // namespace

UndoOnFatalSignal::UndoOnFatalSignal(Action action, void* context) {
  FatalSignalsBlocked blocked;
  if (undoCount == kMaxUndos) throw Fault("too many undos for fatal signals");
  if (undoCount == 0) {
    // Nothing interrupts the undos: they run once, to the end.
    sigset_t everything;
    sigfillset(&everything);
    caught.emplace(fatalSignals(), RunUndosAndReraise, everything);
  }
  undos[undoCount] = Undo{this, action, context};
  undoCount = undoCount + 1;
}

// Its own entry leaves, wherever it stands; the newer ones close up behind
// it, so that the newest still runs first.
UndoOnFatalSignal::~UndoOnFatalSignal() {
  FatalSignalsBlocked blocked;
  int at = 0;
  while (undos[at].guard != this) ++at;
  for (; at + 1 < undoCount; ++at) undos[at] = undos[at + 1];
  undoCount = undoCount - 1;
  if (undoCount == 0) caught.reset();
}

}  // namespace kv
