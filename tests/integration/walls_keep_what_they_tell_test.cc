// SPDX-License-Identifier: GPL-2.0-or-later
// What a player reads from a wall stays true after a run over Freedoom's
// levels, through the built tool, on copies of the WADs, in every way of
// drawing: no texture with holes on a solid wall nor a grate made solid, no
// key's door in another key's colour, no exit cue lost or made, and, where
// every texture is drawn, nothing that starts or stops burning and no
// switch that does not turn in the game. Each counted from the maps and
// the composed textures (tools/wall_lies), not from what the tool decided.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "spawned_tool.h"
#include "support/scratch_directory.h"
#include "tools/game_files.h"
#include "tools/wall_lies.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

struct Mode {
  const char* name;
  std::vector<std::string> options;
  bool everyTexture;
};

const Mode kModes[] = {
    {"the table's names", {}, false},
    {"--same-look", {"--same-look"}, false},
    {"--every-texture", {"--every-texture"}, true},
    {"--every-texture --same-look", {"--every-texture", "--same-look"}, true},
    {"--every-texture --same-look --same-size",
     {"--every-texture", "--same-look", "--same-size"},
     true},
};

const char* const kSeeds[] = {"12:00:00.00", "21:07:30.05", "03:14:15.92"};

class WallsKeepWhatTheyTellTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    installed = fs::path("/usr/share/games/doom") / GetParam();
    if (!fs::exists(installed)) {
      GTEST_SKIP() << installed
                   << " is missing; install Debian's freedoom package";
    }
  }

  // The tool run over all levels of a fresh copy of the WAD, in place or
  // into a PWAD; gives the file the run wrote.
  fs::path Run(std::vector<std::string> options, const char* seed,
               bool intoAPwad) {
    const fs::path copy = scratch / "copy.wad";
    const fs::path pwad = scratch / "random.wad";
    fs::copy_file(installed, copy, fs::copy_options::overwrite_existing);
    options.insert(options.end(), {"--seed", seed});
    if (intoAPwad) options.insert(options.end(), {"-o", pwad.string()});
    options.insert(options.end(), {"--levels", "all", copy.string()});
    const ToolResult run = SpawnTool(options, scratch.path(),
                                     scratch / "stdout", scratch / "stderr");
    EXPECT_EQ(run.status, 0) << run.errors;
    return intoAPwad ? pwad : copy;
  }

  const testing::ScratchDirectory scratch{"kvellan6-walls-tell"};
  fs::path installed;
};

TEST_P(WallsKeepWhatTheyTellTest, NoRunMakesAWallLie) {
  PosixFileSystem files;
  tools::GameTextures before(files, installed.string(), std::nullopt);
  long long keyFieldsChanged = 0;
  for (const Mode& mode : kModes) {
    for (std::size_t s = 0; s < std::size(kSeeds); ++s) {
      SCOPED_TRACE(std::string(mode.name) + ", seed " + kSeeds[s]);
      tools::OpenWad after(files, Run(mode.options, kSeeds[s], s == 1));
      const tools::WallLies lies = tools::CountWallLies(before, after);
      EXPECT_GT(lies.changed * 3, lies.fields) << "too few changes to tell";
      EXPECT_EQ(lies.holesOnSolidWalls, 0);
      EXPECT_EQ(lies.solidGrates, 0);
      EXPECT_EQ(lies.otherKeyColours, 0);
      EXPECT_EQ(lies.exitCues, 0);
      if (mode.everyTexture) {
        EXPECT_EQ(lies.animations, 0);
        EXPECT_EQ(lies.deadSwitches, 0);
      }
      keyFieldsChanged += lies.keyFieldsChanged;
    }
  }
  // The key doors still change, each within its colour. FreeDM's maps,
  // made for deathmatch, have no key doors.
  if (GetParam() != std::string("freedm.wad")) {
    EXPECT_GT(keyFieldsChanged, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Freedoom, WallsKeepWhatTheyTellTest,
                         ::testing::Values("freedoom1.wad", "freedoom2.wad",
                                           "freedm.wad"),
                         [](const auto& info) {
                           const std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace kv
