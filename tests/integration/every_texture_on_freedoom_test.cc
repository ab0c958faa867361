// SPDX-License-Identifier: GPL-2.0-or-later
// What --every-texture and --same-look make of Freedoom's levels, through
// the built tool, on copies of the WADs: how many walls change, that
// switches still turn and nothing starts to burn or flow, and how near a
// substitute's colour stays to what it replaces.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "spawned_tool.h"
#include "support/scratch_directory.h"
#include "support/wad_builder.h"
#include "textures/texture_list.h"
#include "tools/game_files.h"
#include "tools/wall_change.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr char kSeed[] = "21:07:30.05";

// The engines' own animated wall textures, first and last of each range,
// as DOOM's animation table lists them; each range holds the textures that
// lie between the two in the list.
constexpr std::pair<const char*, const char*> kAnimatedRanges[] = {
    {"BLODGR1", "BLODGR4"},   {"SLADRIP1", "SLADRIP3"},
    {"BLODRIP1", "BLODRIP4"}, {"FIREWALA", "FIREWALL"},
    {"GSTFONT1", "GSTFONT3"}, {"FIRELAV3", "FIRELAVA"},
    {"FIREMAG1", "FIREMAG3"}, {"FIREBLU1", "FIREBLU2"},
    {"ROCKRED1", "ROCKRED3"}, {"BFALL1", "BFALL4"},
    {"SFALL1", "SFALL4"},     {"WFALL1", "WFALL4"},
    {"DBRAIN1", "DBRAIN4"}};

std::string Stored(std::string name) { return name.substr(0, name.find('\0')); }

// What the test asks of the WAD's texture list.
struct ListFacts {
  std::set<std::string> names;
  // Inside an animated range and no name of the table.
  std::set<std::string> animatedOthers;
};

ListFacts FactsOf(const std::string& wadPath) {
  PosixFileSystem files;
  tools::GameTextures game(files, wadPath, std::nullopt);
  const std::vector<std::string> names = game.names();
  std::set<std::string> tableNames;
  for (std::string_view name : textureList) tableNames.emplace(name);
  ListFacts facts;
  std::map<std::string, std::size_t> numbers;
  for (std::size_t i = 0; i < names.size(); ++i) {
    facts.names.insert(Stored(names[i]));
    numbers.try_emplace(Stored(names[i]), i);
  }
  for (const auto& [first, last] : kAnimatedRanges) {
    if (!numbers.contains(first) || !numbers.contains(last)) continue;
    for (std::size_t i = numbers[first]; i <= numbers[last]; ++i) {
      if (!tableNames.contains(Stored(names[i]))) {
        facts.animatedOthers.insert(Stored(names[i]));
      }
    }
  }
  return facts;
}

bool IsSwitchName(const std::string& name) {
  return name.starts_with("SW1") || name.starts_with("SW2");
}
std::string OtherHalf(const std::string& name) {
  return std::string(name[2] == '1' ? "SW2" : "SW1").append(name.substr(3));
}

class EveryTextureOnFreedoomTest
    : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    installed = fs::path("/usr/share/games/doom") / GetParam();
    if (!fs::exists(installed)) {
      GTEST_SKIP() << installed
                   << " is missing; install Debian's freedoom package";
    }
  }

  // The tool run, all levels, on a fresh copy of the WAD, the only file the
  // run may change, with these options in front; gives the copy.
  std::string RunOnACopy(std::vector<std::string> options) {
    fs::copy_file(installed, copy, fs::copy_options::overwrite_existing);
    options.insert(options.end(),
                   {"--seed", kSeed, "--levels", "all", copy.string()});
    const ToolResult run = SpawnTool(std::move(options), scratch.path(),
                                     scratch / "stdout", scratch / "stderr");
    EXPECT_EQ(run.status, 0) << run.errors;
    return ReadFile(copy);
  }

  const testing::ScratchDirectory scratch{"kvellan6-every-texture"};
  const fs::path copy = scratch / "copy.wad";
  fs::path installed;
};

TEST_P(EveryTextureOnFreedoomTest, ChangesMostWallsKeepingSwitchesAndFlows) {
  const std::string original = ReadFile(installed);
  const ListFacts list = FactsOf(installed.string());
  ASSERT_FALSE(list.animatedOthers.empty());
  for (const auto& options : std::vector<std::vector<std::string>>{
           {"--every-texture"}, {"--every-texture", "--same-look"}}) {
    const std::string changedWad = RunOnACopy(options);
    ASSERT_EQ(changedWad.size(), original.size());
    long long fields = 0, changed = 0, switchesChanged = 0, animated = 0;
    testing::ForEachTextureField(
        original, [&](const std::string&, std::size_t at) {
          const std::string before = Stored(original.substr(at, 8));
          const std::string after = Stored(changedWad.substr(at, 8));
          if (before.empty() || before == "-") return;
          ++fields;
          animated += list.animatedOthers.contains(before);
          if (before == after) return;
          ++changed;
          EXPECT_FALSE(list.animatedOthers.contains(before))
              << before << " burns or flows, and became " << after;
          EXPECT_FALSE(list.animatedOthers.contains(after))
              << before << " became " << after << ", which burns or flows";
          if (IsSwitchName(before) || IsSwitchName(after)) {
            switchesChanged += IsSwitchName(before);
            EXPECT_TRUE(IsSwitchName(before) && IsSwitchName(after) &&
                        list.names.contains(OtherHalf(after)))
                << before << " became " << after;
          }
        });
    EXPECT_GE(changed * 5, fields * 4)
        << options.back() << ": " << changed << " of " << fields;
    EXPECT_GT(switchesChanged, 0);
    EXPECT_GT(animated, 0);
  }
}

// Drawn among its look-alikes, a substitute's mean colour lies at most a
// third as far from its field's old one, at the median, as drawn among the
// whole group.
TEST_P(EveryTextureOnFreedoomTest, SameLookCutsTheColourDistanceToAThird) {
  for (const auto& options :
       std::vector<std::vector<std::string>>{{}, {"--every-texture"}}) {
    double medians[2];
    for (const bool sameLook : {false, true}) {
      std::vector<std::string> run = options;
      if (sameLook) run.push_back("--same-look");
      RunOnACopy(run);
      PosixFileSystem files;
      tools::GameTextures before(files, installed.string(), std::nullopt);
      tools::OpenWad after(files, copy.string());
      const tools::WallChange change = tools::MeasureWallChange(before, after);
      EXPECT_EQ(change.withoutLook, 0);
      medians[sameLook] = tools::Median(change.colourDistances);
    }
    EXPECT_GT(medians[1], 0);
    EXPECT_LE(medians[1] * 3, medians[0])
        << (options.empty() ? "the table's names" : "every texture");
  }
}

INSTANTIATE_TEST_SUITE_P(Freedoom, EveryTextureOnFreedoomTest,
                         ::testing::Values("freedoom1.wad", "freedoom2.wad",
                                           "freedm.wad"),
                         [](const auto& info) {
                           const std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace kv
