// SPDX-License-Identifier: GPL-2.0-or-later
// The main screen in a real terminal: every cell and colour as the console
// model draws it, a key ending the run, a cleared screen and the terminal's
// modes as they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "screen/status_lines.h"
#include "terminal/expected_screen.h"
#include "terminal/terminal_run.h"

namespace kv::testing {
namespace {

// Runs the tool on a missing WAD in a tmux pane, once for each of six colour environments, and
// checks it at two moments. At the prompt the captured pane is compared cell by cell with a screen
// drawn by the console model at the expected depth. After a key has ended the run, the exit
// status, the error text, the cleared screen and the terminal's modes are checked. The order
// matters, since the key clears the screen that the first half inspects.
bool Has(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Pairs an environment with the colour depth the tool must choose under it. The name identifies
// the case in test names and failure messages.
struct ColourCase {
  const char* name;
  // How the pane's shell sets NO_COLOR and COLORTERM for the tool.
  EnvironmentChanges environment;
  ColourDepth depth;
  friend void PrintTo(const ColourCase& colourCase, std::ostream* out) {
    *out << colourCase.name;
  }
};

class MainScreenInTmux : public ::testing::TestWithParam<ColourCase> {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so no pane is started without tmux.
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_P(MainScreenInTmux, ShowsEveryCellThenEndsOnAKeyAndLeavesTheTerminal) {
  TerminalRun run({"-LS11", "-LE21", "nosuch.wad"}, GetParam().environment);
  run.Start();
  // The capture below is only meaningful once the prompt shows; taken earlier, it could hold a
  // half-drawn screen.
  ASSERT_TRUE(run.WaitForStatus(kExitPromptText))
      << "the prompt never showed; the pane holds:\n"
      << run.pane().Screen().Text(10);

  const CapturedScreen prompt = run.pane().Screen();
  EXPECT_EQ(prompt.problems(), std::vector<std::string>());
  // The switches -LS11 and -LE21 appear as {1, 1} and {2, 1}. The screen shows the path
  // upper-cased, while the error report further down keeps it as typed.
  const std::vector<std::string> mismatches = CellMismatches(
      MissingWadScreen("NOSUCH.WAD", {1, 1}, {2, 1}), prompt, GetParam().depth);
  EXPECT_TRUE(mismatches.empty()) << DescribeMismatches(mismatches);
  EXPECT_FALSE(run.pane().CursorShown()) << "the cursor shows over the screen";

  run.pane().SendKeys("x");
  ASSERT_TRUE(run.WaitForEnd()) << "a key did not end the run";

  EXPECT_EQ(run.ExitStatus(), 1);
  EXPECT_EQ(run.Errors(), "kvellan6: FILE NOT FOUND nosuch.wad\n");
  EXPECT_TRUE(IsCleared(run.pane().Screen())) << "the screen after the run:\n"
                                              << run.pane().Screen().Text(1);
  EXPECT_TRUE(run.pane().CursorShown());
  EXPECT_EQ(run.ModesAfter(), run.ModesBefore());
  // Equal modes before and after would also hold if echo had been off all along, so these two
  // settings are checked by name.
  const std::vector<std::string> settings = run.SettingsAfter();
  EXPECT_TRUE(Has(settings, "echo") && Has(settings, "icanon"))
      << "echo and line editing are not both on after the run";
}

// A bare name unsets the variable, whereas "NO_COLOR=" sets it to nothing, which must still give
// colours. NO_COLOR=1 must win over COLORTERM=truecolor, and a COLORTERM value such as "yes" must
// fall back to 16 colours.
INSTANTIATE_TEST_SUITE_P(
    ColourDepths, MainScreenInTmux,
    ::testing::Values(ColourCase{"SixteenColours",
                                 {"NO_COLOR", "COLORTERM"},
                                 ColourDepth::kAnsi16},
                      ColourCase{"OtherColorTerm",
                                 {"NO_COLOR", "COLORTERM=yes"},
                                 ColourDepth::kAnsi16},
                      ColourCase{"TrueColor",
                                 {"NO_COLOR", "COLORTERM=truecolor"},
                                 ColourDepth::kTrueColour},
                      ColourCase{"TwentyFourBit",
                                 {"NO_COLOR", "COLORTERM=24bit"},
                                 ColourDepth::kTrueColour},
                      ColourCase{"NoColor",
                                 {"NO_COLOR=1", "COLORTERM=truecolor"},
                                 ColourDepth::kNoColour},
                      ColourCase{"EmptyNoColor",
                                 {"NO_COLOR=", "COLORTERM"},
                                 ColourDepth::kAnsi16}),
    [](const ::testing::TestParamInfo<ColourCase>& info) {
      // GoogleTest appends this to the test's name, so each case needs a distinct name of letters
      // and digits.
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace kv::testing
