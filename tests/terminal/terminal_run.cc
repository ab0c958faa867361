// SPDX-License-Identifier: GPL-2.0-or-later
#include "terminal/terminal_run.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "terminal/file_contents.h"
#include "terminal/wait_until.h"

namespace kv::testing {

namespace {

// The text in single quotes, as sh reads it back byte for byte: every byte
// but NUL may stand between them, control bytes included.
std::string ShellQuote(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string EnvironmentLine(const std::string& change) {
  const std::size_t equals = change.find('=');
  if (equals == std::string::npos) return "unset " + change + "\n";
  return "export " + change.substr(0, equals) + "=" +
         ShellQuote(change.substr(equals + 1)) + "\n";
}

}  // namespace

std::filesystem::path ToolPath() {
  const char* path = std::getenv("KV_BINARY");
  if (path == nullptr) throw std::runtime_error("KV_BINARY is not set");
  return path;
}

TerminalRun::TerminalRun(std::vector<std::string> arguments,
                         EnvironmentChanges environment, PaneSetup setup)
    : arguments_(std::move(arguments)),
      environment_(std::move(environment)),
      setup_(setup) {}

void TerminalRun::Start() { Launch(false); }

void TerminalRun::StartAsJob() { Launch(true); }

void TerminalRun::Launch(bool asJob) {
  std::string script =
      "trap : INT QUIT\ncd " + ShellQuote(directory_.path().string()) + "\n";
  // With job control the tool runs in a process group of its own, which a
  // Ctrl-Z stops and fg brings back.
  if (asJob) script += "set -m\n";
  for (const std::string& change : environment_) {
    script += EnvironmentLine(change);
  }
  script += "stty -g > modes.before\n";
  // The inner shell leaves its process id and becomes the tool, so that a
  // test can signal the tool itself.
  script +=
      "sh -c 'echo $$ > tool.pid.new && mv tool.pid.new tool.pid && "
      "exec \"$@\"' sh " +
      ShellQuote(ToolPath().string());
  for (const std::string& argument : arguments_) {
    script += ' ';
    script += ShellQuote(argument);
  }
  if (!setup_.errorsOnTerminal) script += " 2> errors";
  script += '\n';
  if (asJob) {
    script += "echo $? > stop.status\n";
    script += "stty -g > modes.stopped\n";
    script += "echo 'the shell writes while the tool is stopped'\n";
    script += ": > stopped\n";
    // Asked to, the shell first lets the stopped tool go on in the
    // background, and records each time it finds it stopped again.
    script += "while [ ! -e resume ]; do\n";
    script += "  if [ -e background ]; then rm background; bg; fi\n";
    script += "  jobs > jobs.new && mv jobs.new jobs\n";
    script += "  sleep 0.02\n";
    script += "done\n";
    script += "fg\n";
  }
  script += "echo $? > status\n";
  script += "stty -g > modes.after\n";
  script += "stty -a > settings.after\n";
  script += ": > finished\n";
  // The pane stays open, so that what the run left on it can be read.
  script += "exec sleep 600\n";
  WriteFile(directory_ / "run.sh", script);
  pane_ = std::make_unique<TmuxPane>(directory_ / "tmux.socket",
                                     directory_ / "run.sh", setup_.columns,
                                     setup_.rows);
}

bool TerminalRun::WaitForStatus(std::string_view text) {
  const int last = 22 + static_cast<int>(text.size());
  return WaitUntil([&] { return pane_->Screen().Text(10, 23, last) == text; },
                   kLimit);
}

bool TerminalRun::WaitForEnd() {
  return WaitUntil(
      [&] { return std::filesystem::exists(directory_ / "finished"); }, kLimit);
}

bool TerminalRun::WaitForStop() {
  return WaitUntil(
      [&] { return std::filesystem::exists(directory_ / "stopped"); }, kLimit);
}

void TerminalRun::Resume() { WriteFile(directory_ / "resume", ""); }

void TerminalRun::GoOnInTheBackground() {
  WriteFile(directory_ / "background", "");
}

std::string TerminalRun::Jobs() const {
  const std::optional<std::string> jobs = ReadFile(directory_ / "jobs");
  return jobs.value_or("");
}

int TerminalRun::StopStatus() const {
  return std::stoi(Recorded("stop.status"));
}

std::string TerminalRun::ModesWhileStopped() const {
  return Recorded("modes.stopped");
}

pid_t TerminalRun::ToolPid() const {
  if (!WaitUntil(
          [&] { return std::filesystem::exists(directory_ / "tool.pid"); },
          kLimit)) {
    throw std::runtime_error("the tool did not start");
  }
  return static_cast<pid_t>(std::stol(Recorded("tool.pid")));
}

int TerminalRun::ExitStatus() const { return std::stoi(Recorded("status")); }

std::string TerminalRun::Errors() const { return Recorded("errors"); }

std::string TerminalRun::ModesBefore() const {
  return Recorded("modes.before");
}

std::string TerminalRun::ModesAfter() const { return Recorded("modes.after"); }

std::vector<std::string> TerminalRun::SettingsAfter() const {
  std::string settings = Recorded("settings.after");
  for (char& c : settings) {
    if (c == ';') c = ' ';
  }
  std::istringstream words(settings);
  std::vector<std::string> result;
  for (std::string word; words >> word;) result.push_back(word);
  return result;
}

std::string TerminalRun::Recorded(std::string_view name) const {
  const std::optional<std::string> text = ReadFile(directory_ / name);
  if (!text)
    throw std::runtime_error("the run recorded no " + std::string(name));
  return *text;
}

bool IsCleared(const CapturedScreen& screen) {
  for (int row = 1; row <= CapturedScreen::kRows; ++row) {
    for (int column = 1; column <= CapturedScreen::kColumns; ++column) {
      if (!(screen.At(row, column) == TerminalCell{})) return false;
    }
  }
  return true;
}

}  // namespace kv::testing
