// SPDX-License-Identifier: GPL-2.0-or-later
// The command line as a shell hands it to the built tool: words that no
// shell joins or cuts (a carriage return, a trailing blank), the standard
// streams as files, and standard output on a full disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "spawned_tool.h"
#include "support/scratch_directory.h"
#include "support/summary_line.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class ShellCommandLineTest : public ::testing::Test {
 protected:
  // Runs the tool in the scratch directory with exactly these words after
  // its name, standard input from /dev/null and standard output into
  // `output` (a file, or /dev/full).
  ToolResult Run(std::vector<std::string> words,
                 const fs::path& output = "stdout") {
    return SpawnTool(std::move(words), directory,
                     output.is_absolute() ? output : directory / output,
                     directory / "stderr");
  }

  const testing::ScratchDirectory scratch{"kvellan6-shell"};
  const fs::path& directory = scratch.path();
};

TEST_F(ShellCommandLineTest, HelpAndVersionGoToStandardOutput) {
  const ToolResult help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output.rfind("Usage: kvellan6 [OPTION]...", 0), 0u);
  EXPECT_EQ(help.errors, "");
  const ToolResult version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "kvellan6 1.06\n");
  const ToolResult original = Run({"/?"});
  EXPECT_EQ(original.status, 0);
  EXPECT_EQ(original.output.rfind("KORVELLANMISTRAPHONICUS V1.06\n", 0), 0u);
}

TEST_F(ShellCommandLineTest, TextsThatCannotBeWrittenFail) {
  for (const char* word : {"--help", "-h", "--version", "/H"}) {
    const ToolResult result = Run({word}, "/dev/full");
    EXPECT_EQ(result.status, 1) << word;
    EXPECT_EQ(result.errors, "kvellan6: cannot write to standard output\n")
        << word;
  }
}

// Standard output on a full disk: the status says 1, as the screen was
// not shown, and standard error says what the run wrote all the same, in
// place or into OUT, so that nobody runs the job again; a run that wrote
// nothing says nothing of the kind.
TEST_F(ShellCommandLineTest, AScreenThatCannotBeWrittenSaysWhatTheRunDid) {
  // Its list gives STARTAN3 one other name to become, so that the run
  // changes it whatever the clock draws.
  const std::string wad =
      testing::WadBuilder()
          .AddLevel("E1M1", {testing::Sidedef{0, 0, "STARTAN3"}})
          .AddTextureLump("TEXTURE1", {"AASTINKY", "STARG3"})
          .Build();
  const std::string screenFailed =
      "kvellan6: cannot write the screen to standard output\n";
  struct Case {
    std::vector<std::string> words;
    std::string said;  // after the screen's line, before the seed
    bool wadChanged;
  };
  const Case cases[] = {
      {{"-LS11", "-LE11", "x.wad"},
       "kvellan6: the levels were rewritten\n",
       true},
      {{"-o", "random.wad", "-LS11", "-LE11", "x.wad"},
       "kvellan6: random.wad was written\n",
       false},
      {{"-o", "random.wad", "-LS11", "-LE11", "nosuch.wad"}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.front());
    WriteFile(directory / "x.wad", wad);
    fs::remove(directory / "random.wad");
    const ToolResult result = Run(c.words, "/dev/full");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(ReadFile(directory / "x.wad") != wad, c.wadChanged);
    if (c.said.empty()) {
      EXPECT_EQ(result.errors,
                "kvellan6: FILE NOT FOUND nosuch.wad\n" + screenFailed);
      EXPECT_FALSE(fs::exists(directory / "random.wad"));
      continue;
    }
    // Then the summary, one line.
    EXPECT_EQ(result.errors.rfind(screenFailed + c.said + "kvellan6: ", 0), 0u)
        << result.errors;
    EXPECT_TRUE(testing::SummaryAtTheEndOf(result.errors)) << result.errors;
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 3)
        << result.errors;
    EXPECT_EQ(fs::exists(directory / "random.wad"), !c.wadChanged);
  }
}

TEST_F(ShellCommandLineTest, UsageErrorIsOneLineAndStatusTwo) {
  WriteFile(directory / "x.wad", "unchanged");
  const ToolResult result = Run({"--frob", "-LS11", "-LE11", "x.wad"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors,
            "kvellan6: unknown option '--frob'; try 'kvellan6 --help'\n");
  EXPECT_EQ(ReadFile(directory / "x.wad"), "unchanged");
  const ToolResult both = Run({"--levels", "MAP15", "-LS11", "-LE11", "x.wad"});
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.output, "");
  EXPECT_EQ(both.errors,
            "kvellan6: option '--levels' and the switch '-LS11' both choose "
            "the levels; try 'kvellan6 --help'\n");
  EXPECT_EQ(ReadFile(directory / "x.wad"), "unchanged");
}

TEST_F(ShellCommandLineTest, NoArgumentsPointToTheHelp) {
  const ToolResult result = Run({});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.output.find("INVALID LEVEL SPECIFIED"), std::string::npos);
  EXPECT_EQ(result.errors,
            "kvellan6: INVALID LEVEL SPECIFIED\n"
            "kvellan6: expected -LSxy -LExy FILE in fixed columns, x the "
            "world 1-9 and y the level 1-9, or --levels LIST FILE; try "
            "'kvellan6 --help'\n");
}

// Both files exist: only the one whose name was typed may change.
TEST_F(ShellCommandLineTest, RewritesOnlyTheFileWhoseNameWasTyped) {
  // A name may be drawn as its own substitute: with six names of large
  // groups, a run that leaves all of them as they were is not to be met.
  std::vector<testing::Sidedef> sides;
  for (const char* name :
       {"STARTAN3", "BROWN1", "COMPBLUE", "TEKWALL1", "GRAY1", "CRATE1"}) {
    sides.push_back({0, 0, name});
    sides.push_back({});  // passed over by the walk
  }
  const std::string wad = testing::WadBuilder().AddLevel("E1M1", sides).Build();
  const std::pair<std::string, std::string> cases[] = {
      {"v.wad\rold", "v.wad"}, {"trail.wad ", "trail.wad"}};
  for (const auto& [typed, other] : cases) {
    WriteFile(directory / typed, wad);
    WriteFile(directory / other, wad);
    const ToolResult result = Run({"-LS11", "-LE11", typed});
    EXPECT_EQ(result.status, 0) << other << ": " << result.errors;
    EXPECT_NE(ReadFile(directory / typed), wad) << other;
    EXPECT_EQ(ReadFile(directory / other), wad) << other;
  }
  // The screen shows the carriage return as its code page 437 glyph, a
  // note, and never sends it to the terminal.
  const ToolResult shown = Run({"-LS11", "-LE11", "v.wad\rold"});
  EXPECT_NE(shown.output.find("V.WAD\u266AOLD"), std::string::npos);
  EXPECT_EQ(shown.output.find('\r'), std::string::npos);
  WriteFile(directory / "ok.wad", wad);
  EXPECT_EQ(Run({"-LS11", "-LE11Xok.wad"}).status, 1);
  EXPECT_EQ(ReadFile(directory / "ok.wad"), wad);
}

// The screen shows a path's bytes as the PC did, in code page 437; standard
// error gives them as typed, so that the user finds the file by them.
TEST_F(ShellCommandLineTest, StandardErrorGivesAUtf8PathAsTyped) {
  const struct {
    std::string typed;
    std::string screen;
    std::string errors;
  } cases[] = {
      {"\xc3\xa9.wad", "WAD File: \u251c\u2310.WAD",
       "kvellan6: FILE NOT FOUND \xc3\xa9.wad\n"},
      // Latin-1, no UTF-8: escaped, as a terminal could not show it.
      {"\xe9.wad", "WAD File: \u0398.WAD",
       "kvellan6: FILE NOT FOUND \\xe9.wad\n"},
  };
  for (const auto& c : cases) {
    const ToolResult result = Run({"-LS11", "-LE11", c.typed});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_NE(result.output.find(c.screen), std::string::npos) << result.output;
  }
}

}  // namespace
}  // namespace kv
