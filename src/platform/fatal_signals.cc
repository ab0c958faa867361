#include "platform/fatal_signals.h"

#include <signal.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "base/fault.h"

namespace kv {
namespace {

constexpr std::array<int, 3> kFatalSignals = {SIGINT, SIGTERM, SIGHUP};

struct Undo {
  UndoOnFatalSignal::Action action;
  void* context;
};

// A run needs two at most: the terminal and the output file.
constexpr int kMaxUndos = 4;

// Changed only with the fatal signals blocked, so the handler never sees a
// half-made entry.
std::array<Undo, kMaxUndos> undos;
volatile sig_atomic_t undoCount = 0;
std::array<struct sigaction, kFatalSignals.size()> previousActions;
std::array<bool, kFatalSignals.size()> handled;

void RunUndosAndReraise(int signal) {
  for (int i = undoCount - 1; i >= 0; --i) undos[i].action(undos[i].context);
  struct sigaction defaultAction {};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(signal, &defaultAction, nullptr);
  // Still blocked inside its handler, the signal arrives again on return and
  // ends the process with the default action, so the exit status shows it.
  raise(signal);
}

sigset_t FatalSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kFatalSignals) sigaddset(&set, signal);
  return set;
}

// Blocks the fatal signals for the life of a scope.
class FatalSignalsBlocked {
 public:
  FatalSignalsBlocked() {
    const sigset_t set = FatalSignalSet();
    sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~FatalSignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

[[noreturn]] void ThrowSystemFault(const std::string& what) {
  throw Fault(what + ": " + std::strerror(errno));
}

void InstallHandlers() {
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    struct sigaction previous {};
    if (sigaction(kFatalSignals[i], nullptr, &previous) != 0) {
      ThrowSystemFault("cannot read a signal's action");
    }
    handled[i] = false;
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RunUndosAndReraise;
    action.sa_mask = FatalSignalSet();
    if (sigaction(kFatalSignals[i], &action, &previousActions[i]) != 0) {
      ThrowSystemFault("cannot catch a signal");
    }
    handled[i] = true;
  }
}

void RestoreHandlers() {
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (handled[i]) sigaction(kFatalSignals[i], &previousActions[i], nullptr);
    handled[i] = false;
  }
}

}  // namespace

UndoOnFatalSignal::UndoOnFatalSignal(Action action, void* context) {
  FatalSignalsBlocked blocked;
  if (undoCount == kMaxUndos) throw Fault("too many undos for fatal signals");
  if (undoCount == 0) {
    try {
      InstallHandlers();
    } catch (...) {
      RestoreHandlers();
      throw;
    }
  }
  undos[undoCount] = Undo{action, context};
  undoCount = undoCount + 1;
}

UndoOnFatalSignal::~UndoOnFatalSignal() {
  FatalSignalsBlocked blocked;
  undoCount = undoCount - 1;
  if (undoCount == 0) RestoreHandlers();
}

}  // namespace kv
