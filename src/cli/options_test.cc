// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv {
namespace {

// Every --keep adds its groups; -n is --dry-run; --report takes a path.
TEST(ParseArguments, ReadsTheOptionsThatChooseAndShowWhatChanges) {
  const std::vector<std::string> words = {
      "--keep", "key-doors", "--keep=lights,1", "-n",   "--report",
      "r.tsv",  "-LS11",     "-LE11",           "x.wad"};
  const Arguments arguments = ParseArguments(words);
  EXPECT_EQ(arguments.options.keep.walls,
            TextureGroupSet().set(0).set(3).set(6));
  EXPECT_TRUE(arguments.options.dryRun);
  EXPECT_EQ(arguments.options.report, "r.tsv");
  EXPECT_EQ(arguments.commandTail, "-LS11 -LE11 x.wad");

  const std::vector<std::string> plain = {"--dry-run", "--report=../t/r.tsv",
                                          "--levels", "all", "x.wad"};
  const Arguments others = ParseArguments(plain);
  EXPECT_TRUE(others.options.dryRun);
  EXPECT_EQ(others.options.report, "../t/r.tsv");
  EXPECT_TRUE(!others.options.keep.any());
  EXPECT_EQ(others.commandTail, "x.wad");
}

// --blend is the four options of a run that keeps a room's look, floors
// and ceilings too, and may stand beside any of them.
TEST(ParseArguments, BlendStandsForTheOptionsThatKeepTheLook) {
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--blend", "--levels", "all", "x.wad"},
        std::vector<std::string>{"--same-look", "--blend", "--same-size",
                                 "--levels", "all", "x.wad"}}) {
    const Options options = ParseArguments(words).options;
    EXPECT_TRUE(options.everyTexture);
    EXPECT_TRUE(options.sameLook);
    EXPECT_TRUE(options.sameSize);
    EXPECT_TRUE(options.flats);
    EXPECT_FALSE(options.keep.any());
  }
}

}  // namespace
}  // namespace kv
