// SPDX-License-Identifier: GPL-2.0-or-later
#include "tty/terminal_choice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "textscreen/plain_terminal.h"
#include "tty/window_size.h"

namespace kv {
namespace {

// Checks how the output's backend and colours are chosen and when a window can hold the screen.
// Most tests feed a table of cases to functions that depend on their arguments alone; one runs
// OpenTerminal on the process's real descriptors, with standard output turned into a pipe for that
// call.
TEST(TerminalChoiceTest, OnlyAnUndumbTerminalOfAtLeast80x24GetsTheScreen) {
  // The order of the tests shows in the 40x10 cases: a pipe or a dumb terminal is plain before its
  // size counts, so neither is kTooSmall. An empty TERM is not "dumb" and still gets the screen.
  const struct {
    bool isTerminal;
    int columns, rows;
    const char* term;
    TerminalKind kind;
  } cases[] = {
      {true, 80, 25, "xterm-256color", TerminalKind::kVt},
      {true, 200, 60, "linux", TerminalKind::kVt},
      {true, 80, 25, "", TerminalKind::kVt},
      {false, 80, 25, "xterm", TerminalKind::kPlain},
      {true, 80, 24, "xterm", TerminalKind::kVt},
      {true, 132, 24, "xterm", TerminalKind::kVt},
      {true, 79, 25, "xterm", TerminalKind::kTooSmall},
      {true, 80, 23, "xterm", TerminalKind::kTooSmall},
      {true, 0, 0, "xterm", TerminalKind::kTooSmall},
      {false, 40, 10, "xterm", TerminalKind::kPlain},
      {true, 132, 50, "dumb", TerminalKind::kPlain},
      {true, 40, 10, "dumb", TerminalKind::kPlain},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseTerminalKind(c.isTerminal, c.columns, c.rows, c.term),
              c.kind)
        << c.isTerminal << " " << c.columns << "x" << c.rows << " " << c.term;
  }
}

TEST(TerminalChoiceTest, NoColourWhenAskedElseTrueColourWhenColortermSaysSo) {
  // NO_COLOR counts by being non-empty, so "0" and a single space turn colour off too, and win
  // over COLORTERM. COLORTERM is compared exactly: "TRUECOLOR" falls back to 16 colours.
  const struct {
    const char* noColor;
    const char* colorterm;
    ColourDepth depth;
  } cases[] = {
      {"", "truecolor", ColourDepth::kTrueColour},
      {"", "24bit", ColourDepth::kTrueColour},
      {"", "", ColourDepth::kAnsi16},
      {"", "yes", ColourDepth::kAnsi16},
      {"", "TRUECOLOR", ColourDepth::kAnsi16},
      {"1", "", ColourDepth::kNoColour},
      {"1", "truecolor", ColourDepth::kNoColour},
      {"0", "", ColourDepth::kNoColour},
      {" ", "24bit", ColourDepth::kNoColour},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColourDepthFor(c.noColor, c.colorterm), c.depth)
        << "NO_COLOR='" << c.noColor << "' COLORTERM='" << c.colorterm << "'";
  }
}

TEST(TerminalChoiceTest, AStandardOutputThatIsNotATerminalGetsPlainText) {
  // Standard output is a pipe for the length of the test, whoever runs it.
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  // Keeps the real standard output open under another number, since dup2 closes what STDOUT_FILENO
  // referred to.
  const int savedOutput = dup(STDOUT_FILENO);
  ASSERT_GE(savedOutput, 0);
  ASSERT_EQ(dup2(pipeEnds[1], STDOUT_FILENO), STDOUT_FILENO);
  std::vector<std::string> notes;
  const std::unique_ptr<Terminal> terminal =
      OpenTerminal([&](const std::string& note) { notes.push_back(note); });
  // Put back before the expectations, so that a failure's message goes to the real output and not
  // into the pipe.
  dup2(savedOutput, STDOUT_FILENO);
  close(savedOutput);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  EXPECT_NE(dynamic_cast<PlainTerminal*>(terminal.get()), nullptr);
  EXPECT_EQ(notes, std::vector<std::string>()) << "a pipe needs no note";
}

TEST(WindowSizeTest, A24RowWindowShowsAllButTheLastRowAndASmallerOneNone) {
  // Rows are capped at the screen's 25, so 200x60 gives 25; 24 rows give 24, and one row or column
  // fewer gives 0.
  const struct {
    WindowSize size;
    int rows;
  } cases[] = {
      {{80, 25}, 25}, {{200, 60}, 25}, {{80, 24}, 24}, {{81, 24}, 24},
      {{80, 23}, 0},  {{79, 25}, 0},   {{79, 24}, 0},  {{0, 0}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RowsShownIn(c.size), c.rows)
        << c.size.columns << "x" << c.size.rows;
  }
}

TEST(WindowSizeTest, TheNoteSaysWhatTheScreenNeedsAndWhatTheWindowIs) {
  EXPECT_EQ(TooSmallNote({72, 20}),
            "the screen needs 80x25 (this terminal is 72x20); shown as text");
  // A size of 0x0 means unknown, so the note words it instead of printing the numbers.
  EXPECT_EQ(TooSmallNote({0, 0}),
            "the screen needs 80x25 (this terminal does not tell its size); "
            "shown as text");
}

}  // namespace
}  // namespace kv
