// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_TERMINAL_PTY_PROCESS_H_
#define KVELLAN6_TESTS_TERMINAL_PTY_PROCESS_H_

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/child_process.h"

namespace kv::testing {

// How the pseudo-terminal and the program on it start.
struct PtyOptions {
  int columns = 80;
  int rows = 25;
  // Standard descriptors the program starts with closed, as after the
  // shell's `<&-`.
  std::vector<int> closed = {};
};

// A program on a pseudo-terminal (80x25 unless told) that is its standard
// input, output and error and its controlling terminal, as a user's terminal
// is: every byte it sends to the terminal can be read back exactly. The
// program is killed if it still runs when the object goes.
class PtyProcess {
 public:
  PtyProcess(const std::vector<std::string>& argv,
             const EnvironmentChanges& changes, const PtyOptions& options = {});
  ~PtyProcess();
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  // Reads what the program sends until condition holds for everything sent
  // so far; false if the program closed the terminal or limit passed first.
  bool ReadUntil(const std::function<bool(std::string_view)>& condition,
                 std::chrono::milliseconds limit);
  // Types on the terminal's keyboard.
  void Type(std::string_view keys);
  // Gives the terminal a new size, as a user dragging its window does; the
  // program hears of it by SIGWINCH.
  void Resize(int columns, int rows);
  // Reads until the program has closed the terminal and ended; its wait
  // status. Throws std::runtime_error if that takes longer than limit.
  int Finish(std::chrono::milliseconds limit);

  const std::string& output() const { return output_; }

 private:
  // Reads once, waiting up to timeout; false at the end of the output.
  bool ReadSome(std::chrono::milliseconds timeout);

  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
};

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_TERMINAL_PTY_PROCESS_H_
