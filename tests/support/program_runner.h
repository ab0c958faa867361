// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_SUPPORT_PROGRAM_RUNNER_H_
#define KVELLAN6_TESTS_SUPPORT_PROGRAM_RUNNER_H_

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "base/clock.h"
#include "cli/options.h"
#include "run/run_driver.h"
#include "support/fixed_clock.h"
#include "support/scripted_terminal.h"
#include "textscreen/terminal.h"
#include "textscreen/text_console.h"
#include "wad/file_system.h"

namespace kv::testing {

// A scripted terminal that also keeps every text the status line has
// shown, in order, since the screen it last flushed shows only the last.
class StatusWatchingTerminal : public ScriptedTerminal {
 public:
  using ScriptedTerminal::ScriptedTerminal;
  void ConsoleChanged(const TextConsole& console) override;
  std::vector<std::string> statusTexts;
};

// Cells 23 onwards of a row of the screen, without trailing blanks: what
// the run wrote after a label. The status line is row 10, the error line
// row 11.
std::string LineOf(const TextConsole& screen, int row);

// What one run of the program left.
struct ProgramOutcome {
  int status = -1;
  // What it printed on standard output and on standard error.
  std::string output;
  std::string errors;
  // The screen as the run waited for its key, and every text its status
  // line showed; none where the run opened a terminal of the test's own
  // (ProgramRunner::openTerminal) or showed no screen.
  std::optional<TextConsole> screen;
  std::vector<std::string> statusTexts;

  // LineOf the screen; empty without one.
  std::string Line(int row) const;
  std::string errorLine() const { return Line(11); }
};

// The program as the tests of the whole job run it: on files, a clock and a
// terminal in memory, every run through the same platform. Each run opens
// a fresh StatusWatchingTerminal, which gives its key after
// emptyPollsBeforeKey empty polls, unless the test opens its own.
class ProgramRunner {
 public:
  // The clock stands at 12:00:00.50 unless set.
  explicit ProgramRunner(FileSystem& files);

  // RunProgram on commandTail, with the options in front of it.
  ProgramOutcome Run(const std::string& commandTail,
                     const Options& options = {});
  // RunCommand on the words after the program's name.
  ProgramOutcome RunCommand(std::span<const std::string> words);

  FixedClock clock{TimeOfDay{12, 0, 0, 50}};
  int emptyPollsBeforeKey = 0;
  // Where set, opens each run's terminal instead.
  std::function<std::unique_ptr<Terminal>()> openTerminal;
  // Where set, standard output goes there (a full disk's) instead.
  std::ostream* standardOutput = nullptr;
  // Standard output and error of every run so far, one after another, for
  // a test to read or empty between runs.
  std::ostringstream output;
  std::ostringstream errors;
  // The terminal that the last run opened, where the runner opened it.
  std::unique_ptr<StatusWatchingTerminal> terminal;

 private:
  ProgramOutcome RunWith(const std::function<int(Platform&)>& run);

  FileSystem& files_;
};

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_SUPPORT_PROGRAM_RUNNER_H_
