// SPDX-License-Identifier: GPL-2.0-or-later
// A path holding an escape sequence, a bell and other control bytes is shown
// as CP437 pictures, and none of those bytes reaches the terminal: not in a
// tmux pane, not in the raw bytes a pseudo-terminal receives, not in the
// plain output that scripts read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/status_lines.h"
#include "support/vt_emulator.h"
#include "terminal/emulated_screen.h"
#include "terminal/expected_screen.h"
#include "terminal/pty_process.h"
#include "terminal/terminal_run.h"

namespace kv::testing {
namespace {

// ESC [31m would turn the text red and, upper-cased to ESC [31M, delete 31
// lines; the bell rings; 0x85 and 0x9B are C1 controls (NEL, CSI) to a
// terminal that takes 8-bit controls; the newline would split a line.
const std::string kPath = "\x1b[31mX\x07Y\x01\x08\t\n\x7f\x85\x9bz";
// The path as the screen shows it: upper-cased, a to z only.
const std::string kShownPath = "\x1b[31MX\x07Y\x01\x08\t\n\x7f\x85\x9bZ";
// Its glyphs, one cell each.
const std::string kPathGlyphs = "←[31MX•Y☺◘○◙⌂à¢Z";

const std::vector<std::string> kArguments = {"-LS11", "-LE11", kPath};

constexpr std::chrono::seconds kLimit{10};

// Every character of text that a terminal would take as a control: C0
// controls but the newline where it is allowed, DEL, and the C1 controls
// U+0080 to U+009F; also text that is not UTF-8 at all.
std::vector<std::string> ControlCharacters(std::string_view text,
                                           bool newlinesAllowed) {
  const std::optional<std::u32string> decoded = DecodeUtf8(text);
  if (!decoded) return {"malformed UTF-8"};
  std::vector<std::string> found;
  for (char32_t c : *decoded) {
    if (c == U'\n' && newlinesAllowed) continue;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
      found.push_back("U+" + std::to_string(static_cast<unsigned>(c)));
    }
  }
  return found;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start) + "<no newline>");
  return lines;
}

TEST(ControlBytesInPath, ShowAsPicturesInATmuxPane) {
  if (!TmuxPane::Available()) GTEST_SKIP() << "tmux is not installed";
  TerminalRun run(kArguments, {"NO_COLOR", "COLORTERM"});
  run.Start();
  ASSERT_TRUE(run.WaitForStatus(kExitPromptText))
      << "the prompt never showed; the pane holds:\n"
      << run.pane().Screen().Text(10);

  const CapturedScreen prompt = run.pane().Screen();
  EXPECT_EQ(prompt.problems(), std::vector<std::string>());
  EXPECT_EQ(prompt.Text(9, 25, 40), kPathGlyphs);
  EXPECT_EQ(prompt.Text(11, 23, 53), "FILE NOT FOUND " + kPathGlyphs);
  // Nothing else moved: no line deleted, no colour changed.
  const std::vector<std::string> mismatches =
      CellMismatches(MissingWadScreen(kShownPath, {1, 1}, {1, 1}), prompt,
                     ColourDepth::kAnsi16);
  EXPECT_TRUE(mismatches.empty()) << DescribeMismatches(mismatches);

  run.pane().SendKeys("x");
  ASSERT_TRUE(run.WaitForEnd()) << "a key did not end the run";
  EXPECT_EQ(run.ExitStatus(), 1);
  EXPECT_TRUE(IsCleared(run.pane().Screen()));
  EXPECT_TRUE(run.pane().CursorShown());
  EXPECT_EQ(run.ModesAfter(), run.ModesBefore());
}

TEST(ControlBytesInPath, NeverReachAPseudoTerminalAsControls) {
  PtyProcess tool({ToolPath().string(), kArguments[0], kArguments[1], kPath},
                  {"TERM=xterm", "NO_COLOR", "COLORTERM"});
  ASSERT_TRUE(tool.ReadUntil(ShowsExitPrompt, kLimit))
      << "the prompt never showed";
  VtEmulator atPrompt;
  atPrompt.Feed(tool.output());
  EXPECT_EQ(EmulatedText(atPrompt, 9, 25, 40), kPathGlyphs);
  EXPECT_EQ(EmulatedText(atPrompt, 11, 23, 53),
            "FILE NOT FOUND " + kPathGlyphs);

  tool.Type("x");
  const int status = tool.Finish(kLimit);
  EXPECT_EQ(DescribeWaitStatus(status), "exit status 1");

  // Everything the terminal received, the error report on standard error
  // included, is the backend's own sequences and UTF-8 text.
  const std::string& bytes = tool.output();
  VtEmulator terminal;
  terminal.Feed(bytes);
  EXPECT_EQ(terminal.problems(), std::vector<std::string>());
  EXPECT_EQ(bytes.find('\x07'), std::string::npos) << "the bell rang";
  EXPECT_EQ(bytes.find("\x1b[31m"), std::string::npos);
  EXPECT_EQ(bytes.find("\x1b[31M"), std::string::npos);
  EXPECT_TRUE(terminal.cursorVisible());
  EXPECT_TRUE(terminal.autowrap());
}

TEST(ControlBytesInPath, NeverReachThePlainOutput) {
  const std::vector<std::string> argv = {ToolPath().string(), kArguments[0],
                                         kArguments[1], kPath};
  const ProcessResult result = RunProcess(argv, kLimit, {"TERM=xterm"});
  EXPECT_EQ(DescribeWaitStatus(result.waitStatus), "exit status 1");

  EXPECT_EQ(ControlCharacters(result.output, true), std::vector<std::string>());
  const std::vector<std::string> lines = Lines(result.output);
  ASSERT_EQ(lines.size(), 25u) << result.output;
  const TextConsole screen = MissingWadScreen(kShownPath, {1, 1}, {1, 1});
  for (int row = 1; row <= TextConsole::kRows; ++row) {
    EXPECT_EQ(lines[row - 1], ExpectedPlainLine(screen, row)) << "row " << row;
  }

  // Standard error is often the terminal while standard output goes to a
  // pipe: its one line must not carry the path's controls either.
  const std::vector<std::string> errorLines = Lines(result.errors);
  EXPECT_EQ(errorLines.size(), 1u) << result.errors;
  EXPECT_EQ(result.errors,
            "kvellan6: FILE NOT FOUND "
            "\\x1b[31mX\\x07Y\\x01\\x08\\t\\n\\x7f\\x85\\x9bz\n");
  EXPECT_EQ(ControlCharacters(result.errors, true), std::vector<std::string>());
}

}  // namespace
}  // namespace kv::testing
