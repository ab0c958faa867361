// SPDX-License-Identifier: GPL-2.0-or-later
#include "terminal/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

// Runs a command to its end with its two output streams collected, and builds the environment and
// pointer arrays that an exec call takes. RunProcess prepares those arrays, forks, and then reads
// both pipes until each has ended before it reaps the child. One deadline, set just after the
// fork, covers the reading and the wait for the exit alike.
extern char** environ;

namespace kv::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Reads whatever is there; false once the pipe has reached its end.
bool Drain(int fd, std::string& into) {
  char buffer[4096];
  const ssize_t count = read(fd, buffer, sizeof buffer);
  // An interrupted read counts as "not yet ended", so the caller polls again instead of closing a
  // stream that may still carry data.
  if (count < 0 && errno == EINTR) return true;
  if (count <= 0) return false;
  into.append(buffer, static_cast<std::size_t>(count));
  return true;
}

}  // namespace

std::vector<std::string> ChangedEnvironment(const EnvironmentChanges& changes) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    environment.emplace_back(*entry);
  }
  for (const std::string& change : changes) {
    // For a bare "NAME" find gives npos and substr then takes the whole string, so both forms
    // yield the name alone.
    const std::string name = change.substr(0, change.find('='));
    std::erase_if(environment, [&](const std::string& entry) {
      // The "=" belongs to the comparison: removing "TERM" compares five characters and leaves
      // "TERMINFO=..." in place.
      return entry.compare(0, name.size() + 1, name + "=") == 0;
    });
    if (change.find('=') != std::string::npos) environment.push_back(change);
  }
  return environment;
}

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         std::chrono::milliseconds limit,
                         const EnvironmentChanges& changes) {
  std::vector<std::string> arguments = argv;
  std::vector<std::string> environment = ChangedEnvironment(changes);
  std::vector<char*> argumentPointers = ExecPointers(arguments);
  std::vector<char*> environmentPointers = ExecPointers(environment);
  std::array<int, 2> output{};
  std::array<int, 2> errors{};
  // Both ends close by themselves at the exec. The copies that dup2 makes lack the flag, so the
  // program keeps just its three standard descriptors.
  if (pipe2(output.data(), O_CLOEXEC) != 0 ||
      pipe2(errors.data(), O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot make a pipe");
  }
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  if (pid == 0) {
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    dup2(errors[1], STDERR_FILENO);
    execvpe(argumentPointers[0], argumentPointers.data(),
            environmentPointers.data());
    // Reached only when the exec failed. _exit leaves the parent's buffered output and exit
    // handlers, which fork copied, untouched.
    _exit(127);
  }
  // While the parent holds a write end open, read can never report the end of that pipe.
  close(output[1]);
  close(errors[1]);

  ProcessResult result;
  const Clock::time_point deadline = Clock::now() + limit;
  std::array<pollfd, 2> streams{
      {{output[0], POLLIN, 0}, {errors[0], POLLIN, 0}}};
  std::array<std::string*, 2> into{&result.output, &result.errors};
  const auto giveUp = [&] {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    for (const pollfd& stream : streams) {
      if (stream.fd >= 0) close(stream.fd);
    }
    throw std::runtime_error(argv[0] + " did not finish in time");
  };
  while (streams[0].fd >= 0 || streams[1].fd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - Clock::now());
    // This also keeps the timeout positive: poll takes a negative one as "wait without limit".
    if (left.count() <= 0) giveUp();
    if (poll(streams.data(), streams.size(), static_cast<int>(left.count())) <
            0 &&
        errno != EINTR) {
      throw std::runtime_error("cannot poll a child's output");
    }
    for (std::size_t i = 0; i < streams.size(); ++i) {
      // A closed write end sets POLLHUP, though only POLLIN was asked for; the read that follows
      // then finds the end.
      if (streams[i].fd < 0 || streams[i].revents == 0) continue;
      if (!Drain(streams[i].fd, *into[i])) {
        close(streams[i].fd);
        // poll skips negative descriptors, so -1 retires this stream while the other is still
        // read.
        streams[i].fd = -1;
      }
    }
  }
  // A child may close its outputs and still run on.
  while (waitpid(pid, &result.waitStatus, WNOHANG) == 0) {
    if (Clock::now() >= deadline) giveUp();
    usleep(1000);
  }
  return result;
}

std::vector<char*> ExecPointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::string DescribeWaitStatus(int waitStatus) {
  if (WIFEXITED(waitStatus)) {
    return "exit status " + std::to_string(WEXITSTATUS(waitStatus));
  }
  if (WIFSIGNALED(waitStatus)) {
    return "killed by signal " + std::to_string(WTERMSIG(waitStatus));
  }
  return "wait status " + std::to_string(waitStatus);
}

}  // namespace kv::testing
