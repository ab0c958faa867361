// SPDX-License-Identifier: GPL-2.0-or-later
#include "textscreen/plain_terminal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

#include "base/fault.h"
#include "textscreen/text_console.h"

namespace kv {
namespace {

// Checks the text that PlainTerminal sends to its stream, using a string stream in place of
// standard output. Most tests fill a TextConsole and hand it straight to Flush, which prints all
// 25 rows each time; the observer link is set only where the test shows that a change prints
// nothing.
TEST(PlainTerminalTest, FlushPrintsTheRowsAsGlyphLinesWithoutTrailingBlanks) {
  TextConsole console;
  console.SetColour(14, 1);
  console.Write("  KVELLAN6  ");
  console.MoveCursor(3, 1);
  console.Write("\xc9\xcd\xbb \xdb\xdc\xdf");
  console.MoveCursor(5, 70);
  // The explicit length keeps the two zero bytes, which land in columns 73 and 74 and must be
  // trimmed like blanks.
  console.Write(std::string("end\0\0", 5));
  // Writing in the last cell leaves the cursor in column 81 and does not scroll, so the rows above
  // stay where the expected text has them.
  console.MoveCursor(25, 80);
  console.Write("!");
  std::ostringstream out;
  PlainTerminal(out).Flush(console);
  std::string expected =
      "  KVELLAN6\n\n\u2554\u2550\u2557 \u2588\u2584\u2580\n\n";
  expected += std::string(69, ' ') + "end\n";
  for (int row = 6; row <= 24; ++row) expected += "\n";
  expected += std::string(79, ' ') + "!\n";
  EXPECT_EQ(out.str(), expected);
}

TEST(PlainTerminalTest, ControlBytesInTheTextArePrintedAsGlyphs) {
  TextConsole console;
  console.Write("\x1b[31m\a\r");
  std::ostringstream out;
  PlainTerminal(out).Flush(console);
  const std::string printed = out.str();
  // Codes 27, 7 and 13 come out as an arrow, a bullet and a note, so the stream gets no escape
  // sequence.
  EXPECT_EQ(printed.substr(0, printed.find('\n')), "\u2190[31m\u2022\u266A");
  EXPECT_EQ(printed.find('\x1b'), std::string::npos);
}

TEST(PlainTerminalTest, EachFlushPrintsTheWholeScreenAgain) {
  TextConsole console;
  std::ostringstream out;
  PlainTerminal terminal(out);
  terminal.Flush(console);
  EXPECT_EQ(out.str(), std::string(25, '\n'));
  console.Write("x");
  terminal.Flush(console);
  // The second print is "x" with its line end and 24 empty lines, hence 25 line ends after the
  // "x".
  EXPECT_EQ(out.str(), std::string(25, '\n') + "x" + std::string(25, '\n'));
}

TEST(PlainTerminalTest, NothingButFlushPrintsAndNothingWaits) {
  TextConsole console;
  std::ostringstream out;
  PlainTerminal terminal(out);
  console.SetObserver(&terminal);
  console.Write("changed");
  terminal.ClearScreen();
  // A real wait here would hang the test for a day.
  terminal.AwaitInput(std::chrono::hours(24));
  EXPECT_EQ(out.str(), "");
  // Every poll finds a key, so the exit prompt never waits.
  EXPECT_TRUE(terminal.PollKey().has_value());
  EXPECT_TRUE(terminal.PollKey().has_value());
}

TEST(PlainTerminalTest, AnOutputThatFailsIsAFault) {
  TextConsole console;
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  EXPECT_THROW(PlainTerminal(out).Flush(console), Fault);
}

}  // namespace
}  // namespace kv
