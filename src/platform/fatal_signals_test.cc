// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/fatal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

namespace kv {
namespace {

// What a child process left: the bytes its undos wrote, and how it ended.
struct ChildEnd {
  std::string undone;
  int status = 0;
};

// Each undo writes its letter into the pipe that the test reads.
int undoPipe = -1;

void WriteLetter(void* letter) {
  [[maybe_unused]] const ssize_t written =
      write(undoPipe, static_cast<const char*>(letter), 1);
}

// Runs body in a child process, which ends with status 0 if body returns.
ChildEnd InChild(const std::function<void()>& body) {
  int ends[2];
  if (pipe(ends) != 0) throw std::runtime_error("no pipe");
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    undoPipe = ends[1];
    // A crash signal would leave a core file behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    body();
    _exit(0);
  }
  close(ends[1]);
  ChildEnd end;
  char buffer[64];
  for (ssize_t count; (count = read(ends[0], buffer, sizeof buffer)) > 0;) {
    end.undone.append(buffer, static_cast<std::size_t>(count));
  }
  close(ends[0]);
  waitpid(child, &end.status, 0);
  return end;
}

bool AtDefault(int signal) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  return action.sa_handler == SIG_DFL;
}

class UndoOnFatalSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(UndoOnFatalSignalTest, UndoesThenEndsTheProcessByTheSameSignal) {
  const int signal = GetParam();
  // A sanitizer's own handler for a crash signal stays in charge of it.
  if (!AtDefault(signal)) {
    GTEST_SKIP() << "somebody else handles " << sigabbrev_np(signal);
  }
  static char letter = 'u';
  const ChildEnd end = InChild([&] {
    UndoOnFatalSignal guard(WriteLetter, &letter);
    raise(signal);
  });
  EXPECT_EQ(end.undone, "u");
  ASSERT_TRUE(WIFSIGNALED(end.status)) << "status " << end.status;
  EXPECT_EQ(WTERMSIG(end.status), signal);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFatalSignal, UndoOnFatalSignalTest,
    ::testing::Values(SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS,
                      SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,
                      SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL,
                      SIGSYS, SIGSTKFLT, SIGPWR, SIGRTMIN + 1, SIGRTMAX),
    [](const auto& info) {
      const char* name = sigabbrev_np(info.param);
      return name != nullptr ? std::string(name)
                             : "RT" + std::to_string(info.param);
    });

TEST(UndoOnFatalSignalNestingTest, TheNewestUndoRunsFirst) {
  static char older = 'a';
  static char newer = 'b';
  const ChildEnd end = InChild([] {
    UndoOnFatalSignal first(WriteLetter, &older);
    UndoOnFatalSignal second(WriteLetter, &newer);
    raise(SIGTERM);
  });
  EXPECT_EQ(end.undone, "ba");
  EXPECT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGTERM);
}

TEST(UndoOnFatalSignalNestingTest, AGuardGoneUndoesNothing) {
  static char gone = 'g';
  static char kept = 'k';
  const ChildEnd end = InChild([] {
    UndoOnFatalSignal outer(WriteLetter, &kept);
    { UndoOnFatalSignal inner(WriteLetter, &gone); }
    raise(SIGTERM);
  });
  EXPECT_EQ(end.undone, "k");
}

// A run's PWAD is put in place, and its object gone, while its report is
// still written: each guard takes only its own undo with it, whichever goes
// first, and the undos left run newest first.
TEST(UndoOnFatalSignalNestingTest, AGuardGoneOutOfTurnTakesOnlyItsOwnUndo) {
  static char terminal = 't';
  static char output = 'o';
  static char report = 'r';
  static char late = 'l';
  const ChildEnd end = InChild([] {
    UndoOnFatalSignal first(WriteLetter, &terminal);
    auto second = std::make_unique<UndoOnFatalSignal>(WriteLetter, &output);
    UndoOnFatalSignal third(WriteLetter, &report);
    second.reset();
    UndoOnFatalSignal fourth(WriteLetter, &late);
    raise(SIGTERM);
  });
  EXPECT_EQ(end.undone, "lrt");
  EXPECT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGTERM);
}

TEST(UndoOnFatalSignalOwnershipTest, TheLastGuardGoneInAnyOrderEndsTheCatch) {
  {
    static char letter = 'u';
    auto older = std::make_unique<UndoOnFatalSignal>(WriteLetter, &letter);
    UndoOnFatalSignal newer(WriteLetter, &letter);
    older.reset();
    EXPECT_FALSE(AtDefault(SIGTERM));
  }
  EXPECT_TRUE(AtDefault(SIGTERM));
}

void WriteHandled(int) {
  [[maybe_unused]] const ssize_t written = write(undoPipe, "h", 1);
}

TEST(UndoOnFatalSignalOwnershipTest, IgnoredAndHandledSignalsAreLeftAlone) {
  static char letter = 'u';
  const ChildEnd end = InChild([] {
    signal(SIGUSR1, SIG_IGN);
    signal(SIGUSR2, WriteHandled);
    {
      UndoOnFatalSignal guard(WriteLetter, &letter);
      raise(SIGUSR1);
      raise(SIGUSR2);
    }
    // The guard gone, the handler is still the one that was set.
    raise(SIGUSR2);
  });
  EXPECT_EQ(end.undone, "hh");
  EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0)
      << "status " << end.status;
}

TEST(UndoOnFatalSignalOwnershipTest, TheDefaultActionsComeBackWithTheGuard) {
  {
    static char letter = 'u';
    UndoOnFatalSignal guard(WriteLetter, &letter);
    EXPECT_FALSE(AtDefault(SIGQUIT));
    EXPECT_FALSE(AtDefault(SIGPIPE));
  }
  EXPECT_TRUE(AtDefault(SIGQUIT));
  EXPECT_TRUE(AtDefault(SIGPIPE));
}

}  // namespace
}  // namespace kv
