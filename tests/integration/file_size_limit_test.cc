// SPDX-License-Identifier: GPL-2.0-or-later
// The built tool under a limit on the size of the files it may write
// (prlimit --fsize, as ulimit -f sets): a write past it fails as a write,
// and the run ends as after any write error, with every name whole and the
// message that says so, in place and with -o.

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
#include "support/walk_oracle.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using testing::Sidedef;

constexpr char kPrlimit[] = "/usr/bin/prlimit";
constexpr char kSeed[] = "12:00:00.00";

// Nine levels of records whose three fields hold names of the table.
std::string NineLevels() {
  testing::WadBuilder builder("PWAD");
  for (int level = 1; level <= 9; ++level) {
    std::vector<Sidedef> sidedefs;
    for (int i = 0; i < 40; ++i) {
      sidedefs.push_back({.upper = i % 3 ? "STARTAN3" : "-",
                          .lower = i % 2 ? "SW1BRN1" : "-",
                          .middle = "BROWN1"});
    }
    builder.AddLevel("E1M" + std::to_string(level), sidedefs);
  }
  return builder.Build();
}

class FileSizeLimitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access(kPrlimit, X_OK) != 0) {
      GTEST_SKIP() << "without " << kPrlimit << " (Debian package util-linux)";
    }
    fs::create_directories(folder);
  }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }

  // Runs the tool in the folder with the seed, and under a limit of that
  // many bytes on the files it writes, where one is given.
  ToolResult Run(std::vector<std::string> words, long long limit = -1) const {
    words.insert(words.begin(), {"--seed", kSeed});
    std::vector<std::string> runner;
    if (limit >= 0) runner = {kPrlimit, "--fsize=" + std::to_string(limit)};
    return SpawnTool(words, folder, scratch / "stdout", scratch / "stderr",
                     runner);
  }

  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  const testing::ScratchDirectory directory{"kvellan6-fsize"};
  const fs::path& scratch = directory.path();
  const fs::path folder = scratch / "wads";
};

// The limit falls inside the third name the run changes in the third
// level: the bytes before it are those of a run without the limit, the name
// keeps its old bytes, nothing after it is written, and standard error
// counts the two names of the level that changed.
TEST_F(FileSizeLimitTest, InPlaceTheCutNameIsPutBackAndTheRunSaysSo) {
  const std::string before = NineLevels();
  Write("game.wad", before);
  ASSERT_EQ(Run({"-LS11 -LE19 game.wad"}).status, 0);
  const std::string unlimited = ReadFile(folder / "game.wad");
  std::vector<std::size_t> changed;
  testing::ForEachTextureField(
      before, [&](const std::string& level, std::size_t at) {
        if (level == "E1M3" && unlimited.compare(at, 8, before, at, 8) != 0) {
          changed.push_back(at);
        }
      });
  ASSERT_GE(changed.size(), 3u) << "the run changed too few names of E1M3";
  const std::size_t field = changed[2];

  Write("game.wad", before);
  const ToolResult run = Run({"-LS11 -LE19 game.wad"}, field + 3);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors,
            "kvellan6: WRITE ERROR ON WAD FILE: cannot write game.wad: File "
            "too large\n"
            "kvellan6: stopped after 2 of 9 levels and 2 texture fields of "
            "E1M3; seed 12:00:00.00 (--seed 12:00:00.00 repeats this run)\n");
  EXPECT_NE(run.output.find("WRITE ERROR ON WAD FILE"), std::string::npos);
  const std::string after = ReadFile(folder / "game.wad");
  EXPECT_TRUE(after.compare(0, field, unlimited, 0, field) == 0);
  EXPECT_TRUE(after.compare(field, std::string::npos, before, field,
                            std::string::npos) == 0);
  const auto damage =
      testing::FindDamage(before, after, "-LS11 -LE19 game.wad");
  EXPECT_FALSE(damage) << *damage;
}

// The run the issue reported: Freedoom's E1M1 to E1M3 with the seed that
// draws BROVINE2 for the COMPTALL at byte 202972, and a limit 7 bytes into
// it, where the run died with BROVINEL written and no word.
TEST_F(FileSizeLimitTest, FreedoomsTornNameStaysComptall) {
  const fs::path freedoom = "/usr/share/games/doom/freedoom1.wad";
  if (!fs::exists(freedoom)) {
    GTEST_SKIP() << freedoom << " is missing; install Debian's freedoom";
  }
  fs::copy_file(freedoom, folder / "a.wad");
  const ToolResult run = SpawnTool(
      {"--seed", "01:00:00.00", "--levels", "E1M1-E1M3", "a.wad"}, folder,
      scratch / "stdout", scratch / "stderr", {kPrlimit, "--fsize=202979"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors.substr(0, run.errors.find('\n') + 1),
            "kvellan6: WRITE ERROR ON WAD FILE: cannot write a.wad: File too "
            "large\n");
  EXPECT_EQ(ReadFile(folder / "a.wad").substr(202972, 8), "COMPTALL");
}

// Written out, the PWAD passes the limit part-way: OUT stays as it was, or
// stays away, and no temporary file is left beside it.
TEST_F(FileSizeLimitTest, WrittenOutTheEarlierOutputStaysAsItWas) {
  Write("game.wad", NineLevels());
  for (const bool earlier : {true, false}) {
    SCOPED_TRACE(earlier ? "over an earlier output" : "a new output");
    if (earlier) {
      Write("out.wad", "PWAD of an earlier run");
    } else {
      fs::remove(folder / "out.wad");
    }
    const ToolResult run =
        Run({"-o", "out.wad", "--report", "report.tsv", "-LS11 -LE19 game.wad"},
            4096);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors.substr(0, run.errors.find('\n') + 1),
              "kvellan6: WRITE ERROR ON OUTPUT FILE: cannot write out.wad: "
              "File too large\n");
    if (earlier) {
      EXPECT_EQ(ReadFile(folder / "out.wad"), "PWAD of an earlier run");
      EXPECT_EQ(Names(), (std::set<std::string>{"game.wad", "out.wad"}));
    } else {
      EXPECT_EQ(Names(), std::set<std::string>{"game.wad"});
    }
    EXPECT_TRUE(ReadFile(folder / "game.wad") == NineLevels());
  }
}

}  // namespace
}  // namespace kv
