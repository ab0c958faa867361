// SPDX-License-Identifier: GPL-2.0-or-later
// Runs one command and reports, as one line of "key=value" pairs, how long
// it took, its peak memory and, with --pty, how many bytes it sent to an
// 80x25 pseudo-terminal. A key is typed into the terminal before the command
// starts, so a program that waits for a key at its end does not wait.
//
//   bench_harness [--pty] COMMAND [ARGS...]

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "bench_harness: %s: %s\n", what.c_str(),
               std::strerror(errno));
  std::exit(2);
}

[[noreturn]] void Exec(char** argv) {
  execvp(argv[0], argv);
  std::fprintf(stderr, "bench_harness: cannot run %s: %s\n", argv[0],
               std::strerror(errno));
  _exit(127);
}

pid_t StartPlain(char** argv) {
  const pid_t pid = fork();
  if (pid < 0) Die("fork");
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (null < 0) Die("open /dev/null");
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    Exec(argv);
  }
  return pid;
}

pid_t StartInTerminal(char** argv, int* master) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  const pid_t pid = forkpty(master, nullptr, nullptr, &size);
  if (pid < 0) Die("forkpty");
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    unsetenv("COLORTERM");
    Exec(argv);
  }
  // The key that ends the exit prompt, typed before the program looks.
  if (write(*master, "x", 1) != 1) Die("write to the terminal");
  return pid;
}

// Reads everything the program writes to the terminal until it closes it.
long long DrainTerminal(int master) {
  long long bytes = 0;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got > 0) {
      bytes += got;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return bytes;  // EIO: the last holder of the terminal has closed it
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool pty = argc > 1 && std::strcmp(argv[1], "--pty") == 0;
  char** command = argv + (pty ? 2 : 1);
  if (*command == nullptr) {
    std::fprintf(stderr, "usage: bench_harness [--pty] COMMAND [ARGS...]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  int master = -1;
  const pid_t pid =
      pty ? StartInTerminal(command, &master) : StartPlain(command);
  const long long bytes = pty ? DrainTerminal(master) : 0;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) < 0) Die("wait");
  const auto elapsed = std::chrono::steady_clock::now() - start;
  std::printf("seconds=%.6f peak_kib=%ld terminal_bytes=%lld status=%d\n",
              std::chrono::duration<double>(elapsed).count(), usage.ru_maxrss,
              bytes,
              WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return 0;
}
