// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_PLATFORM_FATAL_SIGNALS_H_
#define KVELLAN6_PLATFORM_FATAL_SIGNALS_H_

namespace kv {

// Work that must be undone however the process ends, a signal included: a
// terminal put back into its modes, a temporary file removed. While an
// UndoOnFatalSignal lives, a signal that would end the process first runs its
// action, the newest first, and then ends the process by that same signal,
// so that whoever started it still sees what ended it. That is every signal
// whose default action ends the process (but SIGKILL, which cannot be
// caught), a crash's included. A signal that whoever started the process had
// set to be ignored (nohup, a background job) stays ignored, and one that
// somebody else already handles stays theirs. A guard may go in any order:
// its action leaves the list with it, so that no signal runs the undo of an
// object already gone (a run's PWAD is put in place and gone before its
// report).
class UndoOnFatalSignal {
 public:
  // The action runs inside a signal handler: it may use only
  // async-signal-safe calls. context is handed to it unchanged.
  using Action = void (*)(void* context);

  UndoOnFatalSignal(Action action, void* context);
  ~UndoOnFatalSignal();
  UndoOnFatalSignal(const UndoOnFatalSignal&) = delete;
  UndoOnFatalSignal& operator=(const UndoOnFatalSignal&) = delete;
};

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_FATAL_SIGNALS_H_
