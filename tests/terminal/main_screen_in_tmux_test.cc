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

// Compares whole words, so a setting reported as "-echo" does not pass for "echo".
bool Has(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

struct ColourCase {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  // How the pane's shell sets NO_COLOR and COLORTERM for the tool.
  EnvironmentChanges environment;
  // The depth the tool should settle on in that environment, which picks how ExpectedCell
  // translates the console.
  ColourDepth depth;
  friend void PrintTo(const ColourCase& colourCase, std::ostream* out) {
    *out << colourCase.name;
  }
};

class MainScreenInTmux : public ::testing::TestWithParam<ColourCase> {
 protected:
  // A skip raised in SetUp keeps the test body from running at all.
  void SetUp() override {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_P(MainScreenInTmux, ShowsEveryCellThenEndsOnAKeyAndLeavesTheTerminal) {
  TerminalRun run({"-LS11", "-LE21", "nosuch.wad"}, GetParam().environment);
  run.Start();
  // Stops here on failure, since the cell comparison below would only list the differences of a
  // half-drawn screen.
  ASSERT_TRUE(run.WaitForStatus(kExitPromptText))
      << "the prompt never showed; the pane holds:\n"
      << run.pane().Screen().Text(10);

  const CapturedScreen prompt = run.pane().Screen();
  EXPECT_EQ(prompt.problems(), std::vector<std::string>());
  // The digits mirror -LS11 and -LE21, and the path is upper-cased as the screen shows it;
  // standard error below keeps it as typed.
  const std::vector<std::string> mismatches = CellMismatches(
      MissingWadScreen("NOSUCH.WAD", {1, 1}, {2, 1}), prompt, GetParam().depth);
  EXPECT_TRUE(mismatches.empty()) << DescribeMismatches(mismatches);
  EXPECT_FALSE(run.pane().CursorShown()) << "the cursor shows over the screen";

  run.pane().SendKeys("x");
  // The exit status, the errors and the restored modes mean something only once the run has ended.
  ASSERT_TRUE(run.WaitForEnd()) << "a key did not end the run";

  EXPECT_EQ(run.ExitStatus(), 1);
  EXPECT_EQ(run.Errors(), "kvellan6: FILE NOT FOUND nosuch.wad\n");
  EXPECT_TRUE(IsCleared(run.pane().Screen())) << "the screen after the run:\n"
                                              << run.pane().Screen().Text(1);
  EXPECT_TRUE(run.pane().CursorShown());
  EXPECT_EQ(run.ModesAfter(), run.ModesBefore());
  // Equal modes before and after would also hold if echo had been off all along, so the two
  // settings are checked for themselves.
  const std::vector<std::string> settings = run.SettingsAfter();
  EXPECT_TRUE(Has(settings, "echo") && Has(settings, "icanon"))
      << "echo and line editing are not both on after the run";
}

// A bare name removes the variable, so the settings of whoever runs the tests cannot leak in. The
// cases pin three rules: only "truecolor" and "24bit" raise the depth, a non-empty NO_COLOR wins
// over COLORTERM, and an empty NO_COLOR counts as unset.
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
      return std::string(info.param.name);
    });

// A run of the new options says on the screen what it does, in two rows
// of the panel that a run of the switches alone leaves blank.
TEST(MainScreenRowsInTmux, ShowTheLevelsAsNamedAndWhereTheChangesGo) {
  if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  // An empty string means that the row must be blank. The last case uses the switches alone, as
  // the baseline for both rows.
  const struct {
    std::vector<std::string> arguments;
    const char* levels;
    const char* output;
  } cases[] = {
      {{"-n", "--levels", "map01-MAP32", "nosuch.wad"},
       "Levels:   MAP01-MAP32",
       "Output:   DRY RUN: NOTHING IS WRITTEN"},
      {{"-o", "random.wad", "-LS11", "-LE21", "nosuch.wad"},
       "",
       "Output:   RANDOM.WAD"},
      {{"-LS11", "-LE21", "nosuch.wad"}, "", ""},
  };
  for (const auto& c : cases) {
    // The first argument differs in every case, so it tells which one failed.
    SCOPED_TRACE(c.arguments.front());
    TerminalRun run(c.arguments, {"TERM=xterm", "NO_COLOR", "COLORTERM"});
    run.Start();
    ASSERT_TRUE(run.WaitForStatus(kExitPromptText))
        << "the prompt never showed; the pane holds:\n"
        << run.pane().Screen().Text(10);
    const CapturedScreen screen = run.pane().Screen();
    // Cuts columns 15 to 67 out of the row and drops trailing blanks. In a blank row
    // find_last_not_of gives npos, npos + 1 is 0, and the whole text is erased, which matches "".
    auto rowInPanel = [&screen](int row) {
      std::string text = screen.Text(row, 15, 67);
      return text.erase(text.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(rowInPanel(8), c.levels);
    EXPECT_EQ(rowInPanel(12), c.output);
    // The same text in every case: it shows that the column range does fall on the panel, even
    // where rows 8 and 12 are expected blank.
    EXPECT_EQ(rowInPanel(11), "Errors: FILE NOT FOUND NOSUCH.WAD");
    run.pane().SendKeys("x");
    // Not fatal, unlike the wait for the prompt, so the remaining cases still run.
    EXPECT_TRUE(run.WaitForEnd()) << "a key did not end the run";
  }
}

}  // namespace
}  // namespace kv::testing
