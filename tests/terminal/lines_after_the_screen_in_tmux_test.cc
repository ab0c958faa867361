// SPDX-License-Identifier: GPL-2.0-or-later
// What the tool tells standard error once its screen is gone, with standard
// error on the terminal as in every normal use: each line whole, wrapped at
// the right margin as the shell's own lines are, in a window of 80 columns
// and in one of 120.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "screen/status_lines.h"
#include "support/summary_line.h"
#include "support/wad_builder.h"
#include "terminal/file_contents.h"
#include "terminal/terminal_run.h"

namespace kv::testing {

void PrintTo(const PaneSetup& setup, std::ostream* out) {
  *out << setup.columns << "x" << setup.rows;
}

namespace {

// Long enough that the summary passes 120 columns.
constexpr char kOut[] = "the-new-walls-of-the-first-level-of-this-wad.wad";

std::string OneLevelWad() {
  std::vector<Sidedef> sidedefs(600);
  for (Sidedef& sidedef : sidedefs) sidedef.middle = "STARTAN3";
  return WadBuilder().AddLevel("E1M1", sidedefs).Build();
}

std::string Shown(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\n");
  return text;
}

class LinesAfterTheScreenInTmux : public ::testing::TestWithParam<PaneSetup> {
 protected:
  void SetUp() override {
    if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  }

  // Runs the tool in a pane of the parameter's size up to its prompt, ends
  // it with a key, and gives the pane's lines once the run has ended.
  std::vector<std::string> LinesOfRun(std::vector<std::string> arguments) {
    PaneSetup setup = GetParam();
    setup.errorsOnTerminal = true;
    TerminalRun run(std::move(arguments), {"TERM=xterm"}, setup);
    WriteFile(run.directory() / "level.wad", OneLevelWad());
    run.Start();
    if (!run.WaitForStatus(kExitPromptText)) {
      ADD_FAILURE() << "the prompt never showed; the pane holds:\n"
                    << Shown(run.pane().Lines());
      return {};
    }
    run.pane().SendKeys("x");
    if (!run.WaitForEnd()) ADD_FAILURE() << "a key did not end the run";
    return run.pane().Lines();
  }
};

// The line that begins so, whole: found only when the terminal wrapped it,
// since one cut at the margin ends in whatever was written last there.
std::string LineBeginning(const std::vector<std::string>& lines,
                          const std::string& start) {
  const auto found = std::find_if(
      lines.begin(), lines.end(),
      [&](const std::string& line) { return line.starts_with(start); });
  return found == lines.end() ? "" : *found;
}

TEST_P(LinesAfterTheScreenInTmux, TheSummaryReadsWholeWithItsSeed) {
  const std::vector<std::string> lines =
      LinesOfRun({"-o", kOut, "--levels", "E1M1", "level.wad"});
  const std::string summary =
      LineBeginning(lines, "kvellan6: 1 level rewritten, ");
  // Read back whole, its two seeds the same.
  const std::optional<Summary> read = SummaryAtTheEndOf(summary + "\n");
  ASSERT_TRUE(read.has_value()) << Shown(lines);
  EXPECT_EQ(read->levels, 1);
  EXPECT_EQ(read->fieldsLookedAt, 600);
  EXPECT_EQ(read->output, kOut);
  EXPECT_EQ(read->seed.size(), 11u) << read->seed;
  EXPECT_GT(summary.size(), static_cast<std::size_t>(GetParam().columns))
      << "the summary does not reach the margin, so wrapping goes untried";
}

TEST_P(LinesAfterTheScreenInTmux, TheHintAfterASlipReadsWhole) {
  const std::vector<std::string> lines =
      LinesOfRun({"-LS1", "-LE21", "level.wad"});
  EXPECT_EQ(LineBeginning(lines, "kvellan6: INVALID"),
            "kvellan6: INVALID LEVEL SPECIFIED")
      << Shown(lines);
  const std::string hint = LineBeginning(lines, "kvellan6: '-LS1'");
  EXPECT_TRUE(hint.starts_with("kvellan6: '-LS1' takes two digits"))
      << Shown(lines);
  EXPECT_TRUE(hint.ends_with("try 'kvellan6 --help'")) << Shown(lines);
  EXPECT_GT(hint.size(), static_cast<std::size_t>(GetParam().columns))
      << "the hint does not reach the margin, so wrapping goes untried";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, LinesAfterTheScreenInTmux,
                         ::testing::Values(PaneSetup{.columns = 80, .rows = 25},
                                           PaneSetup{.columns = 120,
                                                     .rows = 40}),
                         [](const auto& info) {
                           return std::to_string(info.param.columns) + "x" +
                                  std::to_string(info.param.rows);
                         });

}  // namespace
}  // namespace kv::testing
