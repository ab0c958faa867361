// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_PLATFORM_CAUGHT_SIGNALS_H_
#define KVELLAN6_PLATFORM_CAUGHT_SIGNALS_H_

#include <signal.h>

#include <span>
#include <vector>

namespace kv {

// One handler for a set of signals for the life of the object, and the
// actions they had before it afterwards. Only a signal at its default action
// is taken over: one that whoever started the process ignores (nohup, a
// background job) stays ignored, and one that somebody else already handles
// (a sanitizer reporting a crash) stays theirs.
class CaughtSignals {
 public:
  // While the handler runs, the signals of blocked are blocked too. A
  // system call the handler interrupts is restarted where it can be.
  CaughtSignals(std::span<const int> signals, void (*handler)(int),
                const sigset_t& blocked);
  ~CaughtSignals();
  CaughtSignals(const CaughtSignals&) = delete;
  CaughtSignals& operator=(const CaughtSignals&) = delete;

 private:
  struct Previous {
    int signal;
    struct sigaction action;
  };
  std::vector<Previous> previous_;
};

// The signals as a set, for blocking them.
sigset_t SignalSet(std::span<const int> signals);

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_CAUGHT_SIGNALS_H_
