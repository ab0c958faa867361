// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/program_runner.h"

#include "run/run_command.h"

namespace kv::testing {

void StatusWatchingTerminal::ConsoleChanged(const TextConsole& console) {
  ScriptedTerminal::ConsoleChanged(console);
  const std::string text = LineOf(console, 10);
  // A repaint that leaves the row as it was adds nothing, and neither does a blank row, but a text
  // that returns later counts again: A, A, B, A is kept as A, B, A.
  if (!text.empty() && (statusTexts.empty() || statusTexts.back() != text)) {
    statusTexts.push_back(text);
  }
}

std::string LineOf(const TextConsole& screen, int row) {
  std::string text = screen.RowText(row).substr(22, 45);
  // On an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  return text.erase(text.find_last_not_of(' ') + 1);
}

std::string ProgramOutcome::Line(int row) const {
  return screen ? LineOf(*screen, row) : "";
}

ProgramRunner::ProgramRunner(FileSystem& files) : files_(files) {}

ProgramOutcome ProgramRunner::Run(const std::string& commandTail,
                                  const Options& options) {
  return RunWith([&](Platform& platform) {
    return RunProgram(commandTail, platform, options);
  });
}

ProgramOutcome ProgramRunner::RunCommand(std::span<const std::string> words) {
  // The kv:: is needed, since the member of the same name would hide the free function.
  return RunWith(
      [&](Platform& platform) { return kv::RunCommand(words, platform); });
}

ProgramOutcome ProgramRunner::RunWith(
    const std::function<int(Platform&)>& run) {
  // Dropped first, so that a run that opens no terminal doesn't report the screen of the run
  // before.
  terminal.reset();
  const std::string outputBefore = output.str();
  const std::string errorsBefore = errors.str();
  Platform platform{standardOutput ? *standardOutput : output, errors, files_,
                    clock, [this]() -> std::unique_ptr<Terminal> {
                      if (openTerminal) return openTerminal();
                      terminal = std::make_unique<StatusWatchingTerminal>(
                          emptyPollsBeforeKey);
                      // The run owns only the lent wrapper, so the screen can still be read below
                      // once the run has destroyed it.
                      return terminal->Lend();
                    }};
  ProgramOutcome outcome;
  outcome.status = run(platform);
  // The stream keeps earlier runs' text, so only what follows the old length is this run's; it's
  // empty where standardOutput took the text.
  outcome.output = output.str().substr(outputBefore.size());
  outcome.errors = errors.str().substr(errorsBefore.size());
  if (terminal) {
    outcome.screen = terminal->flushed;
    outcome.statusTexts = terminal->statusTexts;
  }
  return outcome;
}

}  // namespace kv::testing
