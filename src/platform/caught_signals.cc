// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/caught_signals.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "base/fault.h"

namespace kv {

namespace {

// Swaps one handler in for signals found at their default action and keeps each replaced action in
// previous_, from which the destructor, or a constructor that fails midway, puts them back.
[[noreturn]] void ThrowSystemFault(const std::string& what) {
  throw Fault(what + ": " + std::strerror(errno));
}

}  // namespace

CaughtSignals::CaughtSignals(std::span<const int> signals, void (*handler)(int),
                             const sigset_t& blocked) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = blocked;
  action.sa_flags = SA_RESTART;
  try {
    for (int signal : signals) {
      struct sigaction previous {};
      if (sigaction(signal, nullptr, &previous) != 0) {
        ThrowSystemFault("cannot read a signal's action");
      }
      // With SA_SIGINFO set the handler is in sa_sigaction, so sa_handler tells nothing. A signal
      // listed twice shows our handler the second time and is skipped, keeping its first saved
      // action.
      const bool byDefault = (previous.sa_flags & SA_SIGINFO) == 0 &&
                             previous.sa_handler == SIG_DFL;
      if (!byDefault) continue;
      if (sigaction(signal, &action, nullptr) != 0) {
        ThrowSystemFault("cannot catch a signal");
      }
      previous_.push_back(Previous{signal, previous});
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor throws.
    for (const Previous& previous : previous_) {
      sigaction(previous.signal, &previous.action, nullptr);
    }
    throw;
  }
}

CaughtSignals::~CaughtSignals() {
  for (const Previous& previous : previous_) {
    sigaction(previous.signal, &previous.action, nullptr);
  }
}

sigset_t SignalSet(std::span<const int> signals) {
  sigset_t set;
  // A sigset_t must be initialised before sigaddset may use it.
  sigemptyset(&set);
  for (int signal : signals) sigaddset(&set, signal);
  return set;
}

}  // namespace kv
