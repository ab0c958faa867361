// SPDX-License-Identifier: GPL-2.0-or-later
// A run started with standard input closed (the shell's `<&-`) in a
// terminal: it reads as a run with `</dev/null`, and ends at its prompt on
// its own instead of waiting for ever for keys it cannot read.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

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
// The bytes that clear the screen, as the tool sends them at its end.
constexpr std::string_view kClear = "\x1b[0m\x1b[2J\x1b[H";

TEST(ClosedStandardInput, EndsAtThePromptAsAtTheEndOfTheInput) {
  const ScratchDirectory directory;
  // Names of six groups, so that some name surely gets another: a name
  // may be drawn for itself.
  std::vector<Sidedef> sides;
  for (const char* name :
       {"STARTAN3", "BROWN1", "COMPBLUE", "TEKWALL1", "GRAY1", "CRATE1"}) {
    sides.push_back({0, 0, name});
    sides.push_back({});  // passed over by the walk
  }
  const std::string wad = WadBuilder().AddLevel("E1M1", sides).Build();
  WriteFile(directory / "level.wad", wad);
  PtyProcess tool({ToolPath().string(), "-LS11", "-LE11",
                   (directory / "level.wad").string()},
                  {"TERM=xterm", "NO_COLOR", "COLORTERM"}, {.closed = {0}});

  // No key is typed: the closed input ends the wait.
  EXPECT_EQ(DescribeWaitStatus(tool.Finish(kLimit)), "exit status 0");
  // The screen as it stood before the end cleared it.
  const std::string& bytes = tool.output();
  EXPECT_TRUE(ShowsExitPrompt(bytes.substr(0, bytes.rfind(kClear))))
      << "the prompt never showed";
  EXPECT_NE(ReadFile(directory / "level.wad"), wad) << "nothing was rewritten";
  VtEmulator terminal;
  terminal.Feed(bytes);
  EXPECT_EQ(terminal.problems(), std::vector<std::string>());
  EXPECT_TRUE(terminal.cursorVisible());
  EXPECT_TRUE(terminal.autowrap());
}

}  // namespace
}  // namespace kv::testing
