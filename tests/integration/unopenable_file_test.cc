// SPDX-License-Identifier: GPL-2.0-or-later
// A WAD or a game that is there but will not open: the screen says "FILE
// NOT FOUND" or "IWAD NOT FOUND" as ever, and standard error says why.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "spawned_tool.h"
#include "support/scratch_directory.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr char kSetpriv[] = "/usr/bin/setpriv";

class UnopenableFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Another user runs the tool here, and must reach its files.
    fs::permissions(directory, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec |
                                   fs::perms::others_read |
                                   fs::perms::others_exec);
    std::ofstream(directory / "level.wad", std::ios::binary)
        << testing::WadBuilder()
               .AddLevel("E1M1", {testing::Sidedef{0, 0, "STARTAN3"}})
               .Build();
  }
  // Runs the tool in the scratch directory, as runner has it run.
  ToolResult Run(std::vector<std::string> words,
                 const std::vector<std::string>& runner = {}) {
    return SpawnTool(std::move(words), directory, directory / "stdout",
                     directory / "stderr", runner);
  }

  const testing::ScratchDirectory scratch{"kvellan6-unopenable"};
  const fs::path& directory = scratch.path();
};

TEST_F(UnopenableFileTest, StandardErrorSaysWhatIsThereInsteadOfAWad) {
  fs::create_directory(directory / "wads");
  ASSERT_EQ(::mkfifo((directory / "pipe.wad").c_str(), 0644), 0);
  struct Case {
    std::vector<std::string> words;
    std::string screen;
    std::string errors;
  };
  const Case cases[] = {
      {{"-LS11", "-LE11", "wads"},
       "FILE NOT FOUND WADS",
       "kvellan6: FILE NOT FOUND wads: Is a directory\n"},
      {{"-LS11", "-LE11", "pipe.wad"},
       "FILE NOT FOUND PIPE.WAD",
       "kvellan6: FILE NOT FOUND pipe.wad: not a regular file (a FIFO)\n"},
      {{"-LS11", "-LE11", "/dev/zero"},
       "FILE NOT FOUND /DEV/ZERO",
       "kvellan6: FILE NOT FOUND /dev/zero: not a regular file (a character "
       "device)\n"},
      {{"--iwad", "pipe.wad", "-o", "out.wad", "-LS11", "-LE11", "level.wad"},
       "IWAD NOT FOUND PIPE.WAD",
       "kvellan6: IWAD NOT FOUND pipe.wad: not a regular file (a FIFO)\n"},
      // A missing file needs no reason: the message says it all.
      {{"-LS11", "-LE11", "nosuch.wad"},
       "FILE NOT FOUND NOSUCH.WAD",
       "kvellan6: FILE NOT FOUND nosuch.wad\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errors);
    const ToolResult result = Run(c.words);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, c.errors);
    EXPECT_NE(result.output.find("Errors: " + c.screen + "  "),
              std::string::npos)
        << result.output;
  }
  EXPECT_FALSE(fs::exists(directory / "out.wad"));
}

// Root reads every file, so the tool runs as nobody there.
TEST_F(UnopenableFileTest, StandardErrorSaysAFileIsNotTheUsersToRead) {
  std::vector<std::string> runner;
  if (::geteuid() == 0) {
    if (::access(kSetpriv, X_OK) != 0) {
      GTEST_SKIP() << "running as root, and without " << kSetpriv
                   << " (Debian package util-linux) to become nobody";
    }
    runner = {kSetpriv, "--reuid=nobody", "--regid=nogroup", "--clear-groups",
              "--"};
  }
  std::ofstream(directory / "locked.wad") << "IWAD";
  fs::permissions(directory / "locked.wad", fs::perms::owner_write);
  fs::permissions(directory / "level.wad", fs::perms::owner_read |
                                               fs::perms::group_read |
                                               fs::perms::others_read);
  struct Case {
    std::vector<std::string> words;
    std::string errors;
  };
  const Case cases[] = {
      {{"-LS11", "-LE11", "locked.wad"},
       "kvellan6: FILE NOT FOUND locked.wad: Permission denied\n"},
      {{"--iwad", "locked.wad", "-o", "/dev/null/out.wad", "-LS11", "-LE11",
        "level.wad"},
       "kvellan6: IWAD NOT FOUND locked.wad: Permission denied\n"},
      // The same user reads the WAD beside it: the folder is not what
      // refuses.
      {{"-LS11", "-LE11", "level.wad"},
       "kvellan6: CANNOT OPEN WAD FOR WRITING: cannot open level.wad: "
       "Permission denied\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errors);
    const ToolResult result = Run(c.words, runner);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, c.errors);
  }
}

}  // namespace
}  // namespace kv
