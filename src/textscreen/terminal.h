// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTSCREEN_TERMINAL_H_
#define KVELLAN6_TEXTSCREEN_TERMINAL_H_

#include <chrono>
#include <optional>
#include <string>

#include "textscreen/text_console.h"

namespace kv {

// Where the console reaches the user, and where keys come from. Abstract so
// that the run can be driven with no terminal at all in tests.
class Terminal : public ConsoleObserver {
 public:
  // Brings the real screen up to the console's state at once. Called before
  // anything waits for the user.
  virtual void Flush(const TextConsole& console) = 0;
  // Never waits: empty when no key waits, else one key's characters. The end
  // of the input counts as a key, so that nothing waits for ever.
  virtual std::optional<std::string> PollKey() = 0;
  // Sleeps until input may be there or the time is up, so that polling for a
  // key does not spin.
  virtual void AwaitInput(std::chrono::milliseconds timeout) = 0;
  // Clears the screen at the end of a run; stands in for the command
  // interpreter's CLS.
  virtual void ClearScreen() = 0;
  // Whether the user sees the console change as the run changes it, or only
  // as Flush leaves it: then nothing need be painted that a later paint
  // covers before the end.
  virtual bool ShowsEveryChange() const { return true; }
};

}  // namespace kv

#endif  // KVELLAN6_TEXTSCREEN_TERMINAL_H_
