// SPDX-License-Identifier: GPL-2.0-or-later
#include "terminal/tmux_pane.h"

#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <stdexcept>

#include "terminal/child_process.h"

namespace kv::testing {

namespace {

// Drives a private tmux server by running one short tmux client process per request. The pane's
// methods go through Tmux, which throws std::runtime_error when a command fails. The object keeps
// only the socket path, while screen, cursor and modes live in the server, so every query asks
// afresh. The constructor starts the server and the destructor ends it.
constexpr std::chrono::seconds kCommandLimit{10};

}  // namespace

bool TmuxPane::Available() {
  try {
    const ProcessResult result = RunProcess({"tmux", "-V"}, kCommandLimit);
    return WIFEXITED(result.waitStatus) && WEXITSTATUS(result.waitStatus) == 0;
  } catch (const std::runtime_error&) {
    return false;
  }
}

TmuxPane::TmuxPane(const std::filesystem::path& socket,
                   const std::filesystem::path& script, int columns, int rows)
    : socket_(socket) {
  // With -d the client needs no terminal of its own and returns while the script runs on.
  Tmux({"new-session", "-d", "-x", std::to_string(columns), "-y",
        std::to_string(rows), "/bin/sh", script.string()});
}

TmuxPane::~TmuxPane() {
  // Tmux throws on failure, and an exception leaving a destructor would end the test program.
  try {
    Tmux({"kill-server"});
  } catch (const std::runtime_error&) {
    // The server is already gone, or cannot be reached: nothing to stop.
  }
}

CapturedScreen TmuxPane::Screen() const {
  return CapturedScreen(Tmux({"capture-pane", "-p", "-e", "-N"}));
}

std::vector<std::string> TmuxPane::Lines() const {
  const std::string text = Tmux({"capture-pane", "-p", "-J"});
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // -J keeps the blanks at the end of a joined row.
    line.erase(line.find_last_not_of(' ') + 1);
    // A row of blanks alone stays as an empty line: find_last_not_of gives npos, and npos + 1
    // wraps to 0, so erase takes the whole row.
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

bool TmuxPane::CursorShown() const {
  return Tmux({"display-message", "-p", "#{cursor_flag}"}) == "1\n";
}

bool TmuxPane::AutowrapOn() const {
  return Tmux({"display-message", "-p", "#{wrap_flag}"}) == "1\n";
}

void TmuxPane::SendKeys(const std::string& keys) const {
  Tmux({"send-keys", keys});
}

void TmuxPane::Resize(int columns, int rows) const {
  Tmux({"resize-window", "-x", std::to_string(columns), "-y",
        std::to_string(rows)});
}

void TmuxPane::WriteToTerminal(std::string_view bytes) const {
  std::string tty = Tmux({"display-message", "-p", "#{pane_tty}"});
  if (!tty.empty() && tty.back() == '\n') tty.pop_back();
  std::ofstream terminal(tty, std::ios::binary);
  // Bytes written to the pane's tty come out as output on its screen, not as typed input. The
  // flush makes a failed write show in the check below.
  terminal << bytes << std::flush;
  if (!terminal) throw std::runtime_error("cannot write to " + tty);
}

std::string TmuxPane::Tmux(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command = {"tmux", "-S", socket_.string(), "-f",
                                      "/dev/null"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  const ProcessResult result = RunProcess(command, kCommandLimit);
  // WEXITSTATUS means something only after a normal exit, so WIFEXITED is tested first.
  if (!WIFEXITED(result.waitStatus) || WEXITSTATUS(result.waitStatus) != 0) {
    throw std::runtime_error("tmux " + arguments.front() + " failed (" +
                             DescribeWaitStatus(result.waitStatus) +
                             "): " + result.errors);
  }
  return result.output;
}

}  // namespace kv::testing
