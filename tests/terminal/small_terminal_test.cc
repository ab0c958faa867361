// SPDX-License-Identifier: GPL-2.0-or-later
// The tool in pseudo-terminals of the sizes users have: 80x24, the size most
// terminal programs open with, gets the colour screen but for its last row;
// anything smaller gets the screen as text, which waits for a key as the
// screen does, and one line on standard error says why.

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screen/status_lines.h"
#include "support/scratch_directory.h"
#include "support/vt_emulator.h"
#include "support/wad_builder.h"
#include "terminal/emulated_screen.h"
#include "terminal/file_contents.h"
#include "terminal/pty_process.h"
#include "terminal/terminal_run.h"

namespace kv::testing {
namespace {

constexpr std::chrono::seconds kLimit{10};
// The bytes that clear the screen, as the tool sends them at its start and
// when a key has ended the prompt.
constexpr std::string_view kClear = "\x1b[0m\x1b[2J\x1b[H";
const EnvironmentChanges kEnvironment = {"TERM=xterm", "NO_COLOR", "COLORTERM"};

std::string OneLevelWad() {
  std::vector<Sidedef> sidedefs(600);
  for (Sidedef& sidedef : sidedefs) sidedef.middle = "STARTAN3";
  return WadBuilder().AddLevel("E1M1", sidedefs).Build();
}

// The prompt's status text on a terminal of these rows.
bool ShowsPromptIn(std::string_view bytes, int rows) {
  VtEmulator terminal(rows);
  terminal.Feed(bytes);
  return EmulatedText(terminal, 10, 23, 43) == kExitPromptText;
}

// Runs the tool on a fresh copy of the WAD in a pseudo-terminal of the given
// size up to its prompt, ends it with a key, and gives what it had sent
// before that key cleared the screen.
std::string RunToThePrompt(const ScratchDirectory& directory, int columns,
                           int rows) {
  WriteFile(directory / "level.wad", OneLevelWad());
  PtyProcess tool({ToolPath().string(), "-LS11", "-LE11",
                   (directory / "level.wad").string()},
                  kEnvironment, {.columns = columns, .rows = rows});
  const auto atPrompt = [rows](std::string_view bytes) {
    return ShowsPromptIn(bytes, rows);
  };
  if (!tool.ReadUntil(atPrompt, kLimit)) {
    ADD_FAILURE() << "the prompt never showed at " << columns << "x" << rows;
    return "";
  }
  tool.Type("x");
  EXPECT_EQ(DescribeWaitStatus(tool.Finish(kLimit)), "exit status 0");
  return tool.output().substr(0, tool.output().rfind(kClear));
}

TEST(SmallTerminal, At80x24EveryCellButTheLastRowIsAsAt80x25) {
  const ScratchDirectory directory;
  VtEmulator full;
  full.Feed(RunToThePrompt(directory, 80, 25));
  const std::string bytes = RunToThePrompt(directory, 80, 24);
  ASSERT_FALSE(HasFailure());
  VtEmulator shorter(24);
  shorter.Feed(bytes);

  // Nothing was sent for row 25: on a terminal of 24 rows it would have
  // landed on row 24 or scrolled the screen.
  EXPECT_EQ(shorter.problems(), std::vector<std::string>());
  EXPECT_EQ(bytes.find("\x1b[25;"), std::string::npos);
  EXPECT_EQ(bytes.find("the screen needs"), std::string::npos);
  int mismatches = 0;
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= VtEmulator::kColumns; ++column) {
      if (!(shorter.At(row, column) == full.At(row, column)) &&
          ++mismatches <= 5) {
        ADD_FAILURE() << "(" << row << ", " << column << ") differs";
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  // The progress bar, the status line and the panel are there.
  EXPECT_EQ(EmulatedText(shorter, 18, 4, 12), "PROGRESS:");
  EXPECT_EQ(shorter.At(18, 75).background, 0xAAAAAAu) << "the bar is not full";
}

TEST(SmallTerminal, BelowThatTheScreenIsTextAndANoteSaysWhy) {
  const struct { int columns, rows; } sizes[] = {{79, 25}, {80, 23}, {72, 20}};
  for (const auto& size : sizes) {
    const std::string shown =
        std::to_string(size.columns) + "x" + std::to_string(size.rows);
    SCOPED_TRACE(shown);
    PtyProcess tool({ToolPath().string(), "-LS11", "-LE11", "nosuch.wad"},
                    kEnvironment, {.columns = size.columns, .rows = size.rows});
    const auto atPrompt = [](std::string_view bytes) {
      return bytes.find(kExitPromptText) != std::string_view::npos;
    };
    ASSERT_TRUE(tool.ReadUntil(atPrompt, kLimit)) << tool.output();
    // The text says PRESS ANY KEY TO EXIT: it waits for the key.
    EXPECT_THROW(tool.Finish(std::chrono::milliseconds(300)),
                 std::runtime_error)
        << "the run ended without a key";
    tool.Type("x");
    EXPECT_EQ(DescribeWaitStatus(tool.Finish(kLimit)), "exit status 1");
    const std::string& output = tool.output();
    const std::string note =
        "kvellan6: the screen needs 80x25 (this terminal "
        "is " +
        shown + "); shown as text\r\n";
    EXPECT_EQ(output.rfind(note, 0), 0u) << output;
    EXPECT_EQ(output.find(note, 1), std::string::npos) << "said twice";
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << "an escape was sent";
    EXPECT_NE(output.find("Errors: FILE NOT FOUND NOSUCH.WAD"),
              std::string::npos)
        << output;
  }
}

// A resize follows the same rule: to 80x24 the screen stays and the prompt
// still waits; smaller, the screen turns to text with the note, and the
// prompt still waits.
TEST(SmallTerminal, AResizeTo80x24KeepsTheScreenAndASmallerOneGivesText) {
  PtyProcess tool({ToolPath().string(), "-LS11", "-LE11", "nosuch.wad"},
                  kEnvironment);
  ASSERT_TRUE(tool.ReadUntil(ShowsExitPrompt, kLimit))
      << "the prompt never showed";
  const std::size_t before = tool.output().size();

  tool.Resize(80, 24);
  const auto redrawnIn24Rows = [before](std::string_view bytes) {
    const std::size_t clear = bytes.find(kClear, before);
    return clear != std::string_view::npos &&
           ShowsPromptIn(bytes.substr(clear), 24);
  };
  ASSERT_TRUE(tool.ReadUntil(redrawnIn24Rows, kLimit))
      << "the resize did not draw the screen again";
  // What the first drawing sent after the prompt showed is not part of it.
  const std::string redrawn =
      tool.output().substr(tool.output().find(kClear, before));
  EXPECT_EQ(redrawn.find("\x1b[25;"), std::string::npos);
  EXPECT_EQ(redrawn.find("the screen needs"), std::string::npos);

  tool.Resize(60, 20);
  const auto textShown = [before](std::string_view bytes) {
    return bytes.find("Errors: FILE NOT FOUND NOSUCH.WAD", before) !=
           std::string_view::npos;
  };
  ASSERT_TRUE(tool.ReadUntil(textShown, kLimit)) << "no text after the resize";
  EXPECT_THROW(tool.Finish(std::chrono::milliseconds(300)), std::runtime_error)
      << "the text did not wait for a key";
  tool.Type("x");
  EXPECT_EQ(DescribeWaitStatus(tool.Finish(kLimit)), "exit status 1");
  const std::string after = tool.output().substr(before);
  const std::string note =
      "kvellan6: the screen needs 80x25 (this terminal is 60x20); shown as "
      "text\r\n";
  const std::size_t said = after.find(note);
  EXPECT_NE(said, std::string::npos) << after;
  EXPECT_EQ(after.find(note, said + 1), std::string::npos) << "said twice";
  EXPECT_NE(after.find("Errors: FILE NOT FOUND NOSUCH.WAD", said),
            std::string::npos)
      << "the text did not follow the note";
}

}  // namespace
}  // namespace kv::testing
