// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_TERMINAL_TERMINAL_RUN_H_
#define KVELLAN6_TESTS_TERMINAL_TERMINAL_RUN_H_

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/scratch_directory.h"
#include "terminal/child_process.h"
#include "terminal/tmux_pane.h"

namespace kv::testing {

// The tool under test, as the build names it in KV_BINARY.
std::filesystem::path ToolPath();

// The terminal a run gets: a tmux pane of 80x25 unless asked otherwise, and
// standard error into a file that the test reads, or left on the terminal
// as in every normal use.
struct PaneSetup {
  int columns = 80;
  int rows = 25;
  bool errorsOnTerminal = false;
};

// One run of the tool in a real terminal, started as a user would start it
// from a shell in a tmux pane. Around the run the shell records, in a
// private directory, the terminal's modes before and after, the tool's
// process id, its exit status as the shell reports it (128 + n for a death
// by signal n) and, unless it stays on the terminal, what it wrote to
// standard error. The shell catches SIGINT
// and SIGQUIT, so that a Ctrl-C or Ctrl-\ typed at the tool leaves it alive
// to record the end.
class TerminalRun {
 public:
  static constexpr std::chrono::seconds kLimit{10};

  // arguments follow the program name; environment is applied in the pane's
  // shell before the tool starts. The WAD, if any, goes into directory().
  TerminalRun(std::vector<std::string> arguments,
              EnvironmentChanges environment = {}, PaneSetup setup = {});

  TmuxPane& pane() { return *pane_; }
  const ScratchDirectory& directory() const { return directory_; }

  // Starts the tool; returns at once.
  void Start();
  // Starts the tool as a job of a shell with job control, which records
  // when the tool stops and brings it back with fg on Resume.
  void StartAsJob();
  // Waits (up to kLimit) until the status line shows text from column 23.
  bool WaitForStatus(std::string_view text);
  // Waits (up to kLimit) until the shell has recorded the end of the run.
  bool WaitForEnd();
  // Only after StartAsJob: waits (up to kLimit) until the shell has seen
  // the tool stop and has written a line over the screen.
  bool WaitForStop();
  // Has the shell bring the stopped tool back to the foreground.
  void Resume();
  // Has the shell let the stopped tool go on in the background (bg).
  void GoOnInTheBackground();
  // While the tool is a stopped or background job: what the shell's `jobs`
  // said last.
  std::string Jobs() const;

  // Only once the tool has started: its process id.
  pid_t ToolPid() const;
  // Only after WaitForEnd: what the shell recorded.
  int ExitStatus() const;
  std::string Errors() const;
  std::string ModesBefore() const;
  std::string ModesAfter() const;
  // Only after WaitForStop: the status the shell saw at the stop (128 + the
  // stop signal) and the terminal's modes while the tool was stopped.
  int StopStatus() const;
  std::string ModesWhileStopped() const;
  // The words of `stty -a` after the run: "echo" or "-echo", and so on.
  std::vector<std::string> SettingsAfter() const;

 private:
  void Launch(bool asJob);
  std::string Recorded(std::string_view name) const;

  ScratchDirectory directory_;
  std::vector<std::string> arguments_;
  EnvironmentChanges environment_;
  PaneSetup setup_;
  std::unique_ptr<TmuxPane> pane_;
};

// Whether every cell of the screen is a blank in the terminal's own colours.
bool IsCleared(const CapturedScreen& screen);

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_TERMINAL_TERMINAL_RUN_H_
