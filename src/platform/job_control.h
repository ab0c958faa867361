// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_PLATFORM_JOB_CONTROL_H_
#define KVELLAN6_PLATFORM_JOB_CONTROL_H_

#include <optional>

#include "platform/caught_signals.h"

namespace kv {

// Work undone while the process is stopped and redone when it goes on: a
// terminal's modes handed back to the shell at Ctrl-Z and taken again at
// `fg`. While the guard lives, a signal that would stop the process
// (SIGTSTP, SIGTTIN, SIGTTOU) first runs undo and then stops the process by
// that same signal, so that the shell sees which; redo runs once it goes on.
// Redo also runs on every SIGCONT, after a stop that could not be caught
// (SIGSTOP) too, and after a stop the system refused (a job that no shell
// controls is not stopped), so it may run more than once for one stop. One
// guard at a time.
class UndoWhileStopped {
 public:
  // Both run inside a signal handler: they may use only async-signal-safe
  // calls. context is handed to them unchanged.
  using Action = void (*)(void* context);

  UndoWhileStopped(Action undo, Action redo, void* context);
  ~UndoWhileStopped();
  UndoWhileStopped(const UndoWhileStopped&) = delete;
  UndoWhileStopped& operator=(const UndoWhileStopped&) = delete;

 private:
  std::optional<CaughtSignals> stops_;
  std::optional<CaughtSignals> continues_;
};

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_JOB_CONTROL_H_
