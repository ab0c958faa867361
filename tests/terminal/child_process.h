// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_TERMINAL_CHILD_PROCESS_H_
#define KVELLAN6_TESTS_TERMINAL_CHILD_PROCESS_H_

#include <chrono>
#include <string>
#include <vector>

namespace kv::testing {

// How a finished child process ended and what it wrote.
struct ProcessResult {
  int waitStatus = 0;
  std::string output;
  std::string errors;
};

// Changes to the child's environment: "NAME=value" sets a variable, a bare
// "NAME" removes it.
using EnvironmentChanges = std::vector<std::string>;

// The environment of this process with the changes applied, as execve takes
// it (the strings stay owned by the returned vector).
std::vector<std::string> ChangedEnvironment(const EnvironmentChanges& changes);

// Pointers to the strings, ended by a null pointer, as execve takes its
// arguments and its environment; valid while the strings are.
std::vector<char*> ExecPointers(std::vector<std::string>& strings);

// Runs argv (argv[0] looked up in PATH) with standard input from /dev/null,
// collecting both outputs. A child still running after limit is killed and
// std::runtime_error is thrown, so that no test waits for ever.
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         std::chrono::milliseconds limit,
                         const EnvironmentChanges& changes = {});

// "exit status 1", "killed by signal 2": for failure messages.
std::string DescribeWaitStatus(int waitStatus);

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_TERMINAL_CHILD_PROCESS_H_
