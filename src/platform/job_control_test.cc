// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/job_control.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace kv {
namespace {

// The child's undo writes "u", its redo "r", and the child "e" when it is
// about to end, into a pipe the test reads.
int actionPipe = -1;

void Write(const char* letter) {
  [[maybe_unused]] const ssize_t written = write(actionPipe, letter, 1);
}
void Undo(void*) { Write("u"); }
void Redo(void*) { Write("r"); }

// A child in a process group of its own, so that a stop is not refused as
// it would be for a group that no shell controls, whoever runs the test.
class StoppedChild {
 public:
  explicit StoppedChild(int stopSignal) {
    if (pipe(ends_) != 0) throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ == 0) {
      close(ends_[0]);
      actionPipe = ends_[1];
      setpgid(0, 0);
      UndoWhileStopped guard(Undo, Redo, nullptr);
      raise(stopSignal);
      Write("e");
      _exit(0);
    }
    close(ends_[1]);
  }
  ~StoppedChild() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(ends_[0]);
  }

  // How the child last changed: stopped, ended, ...
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, WUNTRACED);
    if (!WIFSTOPPED(status)) pid_ = -1;
    return status;
  }
  void Continue() { kill(pid_, SIGCONT); }
  // What the child has written so far; waits a little for the first byte.
  std::string Written() {
    std::string written;
    pollfd readable{ends_[0], POLLIN, 0};
    while (poll(&readable, 1, written.empty() ? 1000 : 0) > 0) {
      char buffer[16];
      const ssize_t count = read(ends_[0], buffer, sizeof buffer);
      if (count <= 0) break;
      written.append(buffer, static_cast<std::size_t>(count));
    }
    return written;
  }

 private:
  int ends_[2] = {-1, -1};
  pid_t pid_ = -1;
};

class UndoWhileStoppedTest : public ::testing::TestWithParam<int> {};

TEST_P(UndoWhileStoppedTest, UndoesStopsBySameSignalAndRedoesWhenContinued) {
  const int signal = GetParam();
  StoppedChild child(signal);
  const int stopped = child.Wait();
  ASSERT_TRUE(WIFSTOPPED(stopped)) << "status " << stopped;
  EXPECT_EQ(WSTOPSIG(stopped), signal);
  EXPECT_EQ(child.Written(), "u");

  child.Continue();
  const int ended = child.Wait();
  EXPECT_TRUE(WIFEXITED(ended) && WEXITSTATUS(ended) == 0) << ended;
  const std::string written = child.Written();
  // Redo runs for the SIGCONT and again as the stop's handler goes on.
  EXPECT_TRUE(written == "rre" || written == "re") << written;
}

INSTANTIATE_TEST_SUITE_P(StopSignals, UndoWhileStoppedTest,
                         ::testing::Values(SIGTSTP, SIGTTIN, SIGTTOU),
                         [](const auto& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

TEST(UndoWhileStoppedStopTest, AnUncaughtStopIsRedoneWhenContinued) {
  StoppedChild child(SIGSTOP);
  const int stopped = child.Wait();
  ASSERT_TRUE(WIFSTOPPED(stopped));
  EXPECT_EQ(WSTOPSIG(stopped), SIGSTOP);
  child.Continue();
  child.Wait();
  EXPECT_EQ(child.Written(), "re");
}

TEST(UndoWhileStoppedStopTest, TheDefaultActionsComeBackWithTheGuard) {
  auto atDefault = [](int signal) {
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler == SIG_DFL;
  };
  {
    UndoWhileStopped guard(Undo, Redo, nullptr);
    EXPECT_FALSE(atDefault(SIGTSTP));
    EXPECT_FALSE(atDefault(SIGCONT));
  }
  EXPECT_TRUE(atDefault(SIGTSTP));
  EXPECT_TRUE(atDefault(SIGCONT));
}

}  // namespace
}  // namespace kv
