// SPDX-License-Identifier: GPL-2.0-or-later
// A WAD that a script holds with flock(1) while the built tool runs: a
// shared hold keeps runs in place off and lets runs into a PWAD read, an
// exclusive one keeps every run off, and a refused run is refused at once,
// with nothing written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "spawned_tool.h"
#include "support/scratch_directory.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr char kFlock[] = "/usr/bin/flock";

class LockedWadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access(kFlock, X_OK) != 0) {
      GTEST_SKIP() << "without " << kFlock << " (Debian package util-linux)";
    }
    std::ofstream(directory / "game.wad", std::ios::binary) << wad;
    std::ofstream(directory / "maps.wad", std::ios::binary) << maps;
  }

  // Runs the tool in the scratch folder, under flock(1) with these words
  // when there are any: flock holds the file while the tool runs.
  ToolResult Run(std::vector<std::string> words,
                 std::vector<std::string> flockWords) {
    std::vector<std::string> runner;
    if (!flockWords.empty()) {
      runner.push_back(kFlock);
      runner.insert(runner.end(), flockWords.begin(), flockWords.end());
    }
    return SpawnTool(std::move(words), directory.path(), scratch / "stdout",
                     scratch / "stderr", runner);
  }

  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory.path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  const testing::ScratchDirectory scratch{"kvellan6-locked"};
  const testing::ScratchDirectory directory{"kvellan6-locked-wads"};
  const std::string wad =
      testing::WadBuilder()
          .AddTextureLump("TEXTURE1", {"AASTINKY", "STARTAN3", "STARTAN2"})
          .AddLevel("MAP01", {{.upper = "STARTAN3"}})
          .Build();
  const std::string maps = testing::WadBuilder("PWAD")
                               .AddLevel("MAP01", {{.upper = "STARTAN3"}})
                               .Build();
};

TEST_F(LockedWadTest, AWadHeldWithFlockIsRefusedAtOnceOrShared) {
  const std::vector<std::string> inPlace = {"-LS11", "-LE11", "game.wad"};
  const std::vector<std::string> output = {"-o", "random.wad", "-LS11", "-LE11",
                                           "game.wad"};
  const std::vector<std::string> overGame = {
      "--iwad", "game.wad", "-o", "random.wad", "-LS11", "-LE11", "maps.wad"};
  const std::string inUse =
      "kvellan6: WAD FILE IS IN USE: another program holds a lock on "
      "game.wad\n";
  const std::string gameInUse =
      "kvellan6: IWAD FILE IS IN USE: another program holds a lock on "
      "game.wad\n";
  struct Case {
    const char* what;
    std::vector<std::string> words;
    std::vector<std::string> flockWords;
    std::string refusal;  // empty where the run goes ahead
    std::string errorLine;
  };
  const Case cases[] = {
      {"shared, in place",
       inPlace,
       {"--shared", "game.wad"},
       inUse,
       "WAD FILE IS IN USE"},
      {"shared, into a PWAD", output, {"--shared", "game.wad"}, "", ""},
      {"shared, the game", overGame, {"--shared", "game.wad"}, "", ""},
      {"alone, in place", inPlace, {"game.wad"}, inUse, "WAD FILE IS IN USE"},
      {"alone, into a PWAD", output, {"game.wad"}, inUse, "WAD FILE IS IN USE"},
      {"alone, the game",
       overGame,
       {"game.wad"},
       gameInUse,
       "IWAD FILE IS IN USE"},
      // The folder held is another file: the WAD is not.
      {"the folder held", inPlace, {"."}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(directory / "game.wad", std::ios::binary) << wad;
    fs::remove(directory / "random.wad");
    const ToolResult run = Run(c.words, c.flockWords);
    if (!c.refusal.empty()) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.errors, c.refusal);
      EXPECT_NE(run.output.find("Errors: " + c.errorLine + "  "),
                std::string::npos)
          << run.output;
      EXPECT_TRUE(ReadFile(directory / "game.wad") == wad);
      EXPECT_EQ(Names(), (std::set<std::string>{"game.wad", "maps.wad"}));
    } else {
      EXPECT_EQ(run.status, 0) << run.errors;
    }
  }
}

// --list reads the WAD as a run into a PWAD does: beside a shared hold, and
// refused at once by one held alone.
TEST_F(LockedWadTest, AListingSharesTheWadAndIsRefusedByAnExclusiveHold) {
  const std::vector<std::string> list = {"--list", "game.wad"};
  const ToolResult shared = Run(list, {"--shared", "game.wad"});
  EXPECT_EQ(shared.status, 0) << shared.errors;
  EXPECT_EQ(shared.output, "MAP01\tDOOM\t3\tTEXTURE1\n");
  const ToolResult alone = Run(list, {"game.wad"});
  EXPECT_EQ(alone.status, 1);
  EXPECT_EQ(alone.errors,
            "kvellan6: WAD FILE IS IN USE: another program holds a lock on "
            "game.wad\n");
  EXPECT_EQ(alone.output, "");
  EXPECT_TRUE(ReadFile(directory / "game.wad") == wad);
}

}  // namespace
}  // namespace kv
