// SPDX-License-Identifier: GPL-2.0-or-later
#include "terminal/pty_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace kv::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because ReadSome hands the result to poll, which would take a negative timeout
// as no limit at all.
std::chrono::milliseconds Left(Clock::time_point deadline) {
  return std::max(std::chrono::milliseconds(0),
                  std::chrono::duration_cast<std::chrono::milliseconds>(
                      deadline - Clock::now()));
}

}  // namespace

PtyProcess::PtyProcess(const std::vector<std::string>& argv,
                       const EnvironmentChanges& changes,
                       const PtyOptions& options) {
  std::vector<std::string> arguments = argv;
  std::vector<std::string> environment = ChangedEnvironment(changes);
  std::vector<char*> argumentPointers = ExecPointers(arguments);
  std::vector<char*> environmentPointers = ExecPointers(environment);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.columns);
  // The child gets the terminal as its standard input, output and error, so output_ later holds
  // both outputs mixed. The size is set before the program can ask for it.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("cannot open a pseudo-terminal");
  if (pid_ == 0) {
    // Closing comes after forkpty has set up the descriptors: with {0} the program lacks standard
    // input but still has the terminal on 1 and 2.
    for (int descriptor : options.closed) close(descriptor);
    // Unlike RunProcess, this does not search PATH, so argv[0] must be a path to the program.
    execve(argumentPointers[0], argumentPointers.data(),
           environmentPointers.data());
    _exit(127);
  }
}

PtyProcess::~PtyProcess() {
  // A positive pid_ means the child has not been reaped, as after a failed wait or a test that
  // stopped early.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtyProcess::ReadUntil(
    const std::function<bool(std::string_view)>& condition,
    std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  // The condition sees all output since the start, so text that has already arrived satisfies it
  // without another read.
  while (!condition(output_)) {
    if (Left(deadline).count() == 0 || !ReadSome(Left(deadline))) return false;
  }
  return true;
}

void PtyProcess::Type(std::string_view keys) {
  if (write(master_, keys.data(), keys.size()) !=
      static_cast<ssize_t>(keys.size())) {
    throw std::runtime_error("cannot type on the pseudo-terminal");
  }
}

void PtyProcess::Resize(int columns, int rows) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // When the size changes, the kernel sends SIGWINCH to the terminal's foreground process group.
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) {
    throw std::runtime_error("cannot resize the pseudo-terminal");
  }
}

int PtyProcess::Finish(std::chrono::milliseconds limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  // Output is read to its end before the wait, since a program blocked on a full terminal could
  // not exit. Both loops share one deadline.
  while (ReadSome(Left(deadline))) {
    if (Left(deadline).count() == 0) {
      throw std::runtime_error("the program did not close its terminal");
    }
  }
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (Left(deadline).count() == 0) {
      throw std::runtime_error("the program did not end");
    }
    usleep(1000);
  }
  // The process number may be reused once reaped, so the destructor must no longer send a signal
  // to it.
  pid_ = -1;
  return status;
}

// True means only that the terminal has not ended: a timeout or an interruption returns it too,
// with nothing added. Callers therefore have to check their deadline themselves.
bool PtyProcess::ReadSome(std::chrono::milliseconds timeout) {
  pollfd terminal{master_, POLLIN, 0};
  const int ready = poll(&terminal, 1, static_cast<int>(timeout.count()));
  if (ready < 0) return errno == EINTR;
  if (ready == 0) return true;
  char buffer[4096];
  const ssize_t count = read(master_, buffer, sizeof buffer);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  // Once every descriptor of the terminal's other side is closed, Linux
  // reports EIO here.
  if (count <= 0) return false;
  output_.append(buffer, static_cast<std::size_t>(count));
  return true;
}

}  // namespace kv::testing
