// SPDX-License-Identifier: GPL-2.0-or-later
// NO_COLOR in a pseudo-terminal: a whole run, progress bar included, sends
// not one colour sequence, and every character of the coloured screen is
// still there, in the terminal's own colours.

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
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
constexpr std::uint32_t kLightGrey = 0xAAAAAA;

// A level with enough side definitions that every cell of the progress bar
// fills.
std::string OneLevelWad() {
  std::vector<Sidedef> sidedefs(600);
  for (Sidedef& sidedef : sidedefs) sidedef.middle = "STARTAN3";
  return WadBuilder().AddLevel("E1M1", sidedefs).Build();
}

// Every SGR sequence's parameters, as sent: "0;94;41" for ESC [0;94;41m.
std::vector<std::string> SgrSequences(const std::string& bytes) {
  std::vector<std::string> sequences;
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
       at = bytes.find("\x1b[", at + 1)) {
    const std::size_t end = bytes.find_first_not_of("0123456789;:", at + 2);
    if (end != std::string::npos && bytes[end] == 'm') {
      sequences.push_back(bytes.substr(at + 2, end - (at + 2)));
    }
  }
  return sequences;
}

// The parameters of an SGR sequence that choose a colour: 30-37, 40-47,
// 90-97, 100-107, the default colours 39 and 49, and 38 or 48 with what
// follows them.
std::vector<int> ColourParameters(const std::string& sequence) {
  std::vector<int> colours;
  std::size_t start = 0;
  while (start <= sequence.size()) {
    std::size_t end = sequence.find_first_of(";:", start);
    if (end == std::string::npos) end = sequence.size();
    const std::string field = sequence.substr(start, end - start);
    const int code = field.empty() ? 0 : std::stoi(field);
    if ((code >= 30 && code <= 49) || (code >= 90 && code <= 97) ||
        (code >= 100 && code <= 107)) {
      colours.push_back(code);
    }
    start = end + 1;
  }
  return colours;
}

struct ScreenAtPrompt {
  VtEmulator terminal;
  std::string bytes;
};

// The bytes that clear the screen, as the tool sends them first when it
// starts and last when a key has ended the prompt.
constexpr std::string_view kClear = "\x1b[0m\x1b[2J\x1b[H";

// Runs the tool on a fresh copy of the one-level WAD in a pseudo-terminal up
// to its prompt, then ends it with a key; what it had sent before that key
// cleared the screen. The WAD's path is the same for every run in the
// directory, and so is its place on the screen.
ScreenAtPrompt RunToThePrompt(const ScratchDirectory& directory,
                              const EnvironmentChanges& environment) {
  WriteFile(directory / "level.wad", OneLevelWad());
  EnvironmentChanges changes = {"TERM=xterm"};
  changes.insert(changes.end(), environment.begin(), environment.end());
  PtyProcess tool({ToolPath().string(), "-LS11", "-LE11",
                   (directory / "level.wad").string()},
                  changes);
  ScreenAtPrompt result;
  if (!tool.ReadUntil(ShowsExitPrompt, kLimit)) {
    ADD_FAILURE() << "the prompt never showed";
    return result;
  }
  tool.Type("x");
  EXPECT_EQ(DescribeWaitStatus(tool.Finish(kLimit)), "exit status 0");
  result.bytes = tool.output().substr(0, tool.output().rfind(kClear));
  result.terminal.Feed(result.bytes);
  return result;
}

TEST(NoColor, SendsNoColourAndKeepsEveryCharacterOfTheColouredScreen) {
  const ScratchDirectory directory;
  const ScreenAtPrompt coloured =
      RunToThePrompt(directory, {"NO_COLOR", "COLORTERM"});
  const ScreenAtPrompt plain =
      RunToThePrompt(directory, {"NO_COLOR=1", "COLORTERM=truecolor"});
  ASSERT_FALSE(HasFailure());

  std::set<std::string> colourSequences;
  for (const std::string& sequence : SgrSequences(plain.bytes)) {
    if (!ColourParameters(sequence).empty()) colourSequences.insert(sequence);
  }
  EXPECT_EQ(colourSequences, std::set<std::string>());
  EXPECT_FALSE(SgrSequences(coloured.bytes).empty());
  EXPECT_EQ(plain.terminal.problems(), std::vector<std::string>());

  int blocks = 0;
  int inverted = 0;
  for (int row = 1; row <= VtEmulator::kRows; ++row) {
    for (int column = 1; column <= VtEmulator::kColumns; ++column) {
      const EmulatedCell& want = coloured.terminal.At(row, column);
      const EmulatedCell& got = plain.terminal.At(row, column);
      const std::string where =
          "(" + std::to_string(row) + ", " + std::to_string(column) + ")";
      ASSERT_EQ(got.glyph, want.glyph) << where;
      ASSERT_EQ(got.foreground, kDefaultColour) << where;
      ASSERT_EQ(got.background, kDefaultColour) << where;
      ASSERT_EQ(got.blinking, want.blinking) << where;
      // The filled part of the progress bar is blanks on light grey.
      ASSERT_EQ(got.inverse, want.background == kLightGrey) << where;
      if (got.glyph >= U'\u2580' && got.glyph <= U'\u2588') ++blocks;
      if (got.inverse) ++inverted;
    }
  }
  // The panel's edge and shadow, and the bar's shadow.
  EXPECT_EQ(blocks, 9 + 55 + 1 + 60);
  EXPECT_EQ(inverted, 60) << "the bar is not full";
  EXPECT_TRUE(plain.terminal.At(18, 4).blinking)
      << "PROGRESS: stopped blinking";
}

}  // namespace
}  // namespace kv::testing
