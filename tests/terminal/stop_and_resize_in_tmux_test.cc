// SPDX-License-Identifier: GPL-2.0-or-later
// Job control and window changes in a real terminal: Ctrl-Z hands the
// terminal back to the shell and fg takes it again with the whole screen; a
// resize at the prompt draws the screen anew, or, in a window now too small
// for it, leaves the plain text and ends the wait.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "screen/main_screen.h"
#include "screen/status_lines.h"
#include "terminal/expected_screen.h"
#include "terminal/terminal_run.h"
#include "terminal/wait_until.h"

namespace kv::testing {
namespace {

const std::vector<std::string> kArguments = {"-LS11", "-LE21", "nosuch.wad"};
const EnvironmentChanges kEnvironment = {"NO_COLOR", "COLORTERM"};

TextConsole PromptScreen() {
  return MissingWadScreen("NOSUCH.WAD", {1, 1}, {2, 1});
}

bool ShowsPromptScreen(const TmuxPane& pane) {
  return CellMismatches(PromptScreen(), pane.Screen(), ColourDepth::kAnsi16)
      .empty();
}

std::string Mismatches(const TmuxPane& pane) {
  return DescribeMismatches(
      CellMismatches(PromptScreen(), pane.Screen(), ColourDepth::kAnsi16));
}

bool AnyRowHolds(const CapturedScreen& screen, const std::string& text) {
  for (int row = 1; row <= CapturedScreen::kRows; ++row) {
    if (screen.Text(row).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string AllRows(const CapturedScreen& screen) {
  std::string rows;
  for (int row = 1; row <= CapturedScreen::kRows; ++row) {
    rows += screen.Text(row) + "\n";
  }
  return rows;
}

class InTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  }

  // Ends the run with a key; it must leave the terminal as it found it.
  void EndWithAKey(TerminalRun& run) {
    run.pane().SendKeys("x");
    ASSERT_TRUE(run.WaitForEnd()) << "a key did not end the run";
    EXPECT_EQ(run.ExitStatus(), 1);
    EXPECT_TRUE(IsCleared(run.pane().Screen()));
    EXPECT_TRUE(run.pane().CursorShown());
    EXPECT_EQ(run.ModesAfter(), run.ModesBefore());
  }
};

TEST_F(InTmux, CtrlZHandsTheTerminalBackAndFgTakesItAgainWithTheScreen) {
  TerminalRun run(kArguments, kEnvironment);
  run.StartAsJob();
  ASSERT_TRUE(run.WaitForStatus(kExitPromptText)) << "the prompt never showed";

  run.pane().SendKeys("C-z");
  ASSERT_TRUE(run.WaitForStop()) << "Ctrl-Z did not stop the tool";
  EXPECT_EQ(run.StopStatus(), 128 + SIGTSTP);
  EXPECT_TRUE(run.pane().CursorShown()) << "the cursor is hidden while stopped";
  EXPECT_TRUE(run.pane().AutowrapOn());
  EXPECT_EQ(run.ModesWhileStopped(), run.ModesBefore());
  ASSERT_FALSE(ShowsPromptScreen(run.pane()))
      << "the shell's line did not reach the screen";

  run.Resume();
  EXPECT_TRUE(WaitUntil([&] { return ShowsPromptScreen(run.pane()); },
                        TerminalRun::kLimit))
      << "the screen was not drawn again after fg: " << Mismatches(run.pane());
  EXPECT_FALSE(run.pane().CursorShown());
  EXPECT_FALSE(run.pane().AutowrapOn());
  // One key without Enter ends the run only if the keyboard is raw again.
  EndWithAKey(run);
}

TEST_F(InTmux, InTheBackgroundItWaitsForTheForegroundBeforeTakingTheTerminal) {
  TerminalRun run(kArguments, kEnvironment);
  run.StartAsJob();
  ASSERT_TRUE(run.WaitForStatus(kExitPromptText)) << "the prompt never showed";
  run.pane().SendKeys("C-z");
  ASSERT_TRUE(run.WaitForStop()) << "Ctrl-Z did not stop the tool";

  run.GoOnInTheBackground();
  EXPECT_TRUE(WaitUntil(
      [&] { return run.Jobs().find("Stopped (tty") != std::string::npos; },
      TerminalRun::kLimit))
      << "the shell's jobs: " << run.Jobs();
  EXPECT_FALSE(ShowsPromptScreen(run.pane()))
      << "the tool drew over the shell from the background";
  EXPECT_TRUE(run.pane().CursorShown());

  run.Resume();
  EXPECT_TRUE(WaitUntil([&] { return ShowsPromptScreen(run.pane()); },
                        TerminalRun::kLimit))
      << "the screen was not drawn again after fg: " << Mismatches(run.pane());
  EndWithAKey(run);
}

TEST_F(InTmux, AResizeAtThePromptDrawsTheWholeScreenAgain) {
  TerminalRun run(kArguments, kEnvironment);
  run.Start();
  ASSERT_TRUE(run.WaitForStatus(kExitPromptText)) << "the prompt never showed";
  // Some terminals lose or move what they show when the window changes;
  // this one is wiped first, so that only a redraw brings the screen back.
  run.pane().WriteToTerminal("\x1b[2J");
  ASSERT_TRUE(WaitUntil([&] { return IsCleared(run.pane().Screen()); },
                        TerminalRun::kLimit));

  run.pane().Resize(100, 30);
  EXPECT_TRUE(WaitUntil([&] { return ShowsPromptScreen(run.pane()); },
                        TerminalRun::kLimit))
      << "the resize did not redraw the screen: " << Mismatches(run.pane());
  EXPECT_FALSE(run.pane().CursorShown());
  EndWithAKey(run);
}

TEST_F(InTmux, AWindowMadeTooSmallAtThePromptGetsTextThatWaitsForAKey) {
  TerminalRun run(kArguments, kEnvironment);
  run.Start();
  ASSERT_TRUE(run.WaitForStatus(kExitPromptText)) << "the prompt never showed";

  run.pane().Resize(60, 20);
  // The 25 lines wrap in 60 columns, and the last 20 of them stay.
  ASSERT_TRUE(WaitUntil(
      [&] {
        return AnyRowHolds(run.pane().Screen(),
                           "Errors: FILE NOT FOUND NOSUCH.WAD");
      },
      TerminalRun::kLimit))
      << AllRows(run.pane().Screen());
  const CapturedScreen text = run.pane().Screen();
  EXPECT_TRUE(AnyRowHolds(text, std::string(kFooterBottom))) << AllRows(text);
  // The screen's modes are given back; the text waits for its key.
  EXPECT_TRUE(run.pane().CursorShown());
  EXPECT_TRUE(run.pane().AutowrapOn());
  EXPECT_FALSE(WaitUntil(
      [&] { return std::filesystem::exists(run.directory() / "status"); },
      std::chrono::milliseconds(300)))
      << "the run ended without a key";

  run.pane().SendKeys("x");
  ASSERT_TRUE(run.WaitForEnd()) << "a key did not end the run";
  EXPECT_EQ(run.ExitStatus(), 1);
  EXPECT_EQ(run.Errors(),
            "kvellan6: the screen needs 80x25 (this terminal is 60x20); shown "
            "as text\n"
            "kvellan6: FILE NOT FOUND nosuch.wad\n");
  EXPECT_EQ(run.ModesAfter(), run.ModesBefore());
}

}  // namespace
}  // namespace kv::testing
