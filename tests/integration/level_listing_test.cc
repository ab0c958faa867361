// SPDX-License-Identifier: GPL-2.0-or-later
// --list through the built tool on the Freedoom WADs where Debian installs
// them: a line a level, in play order, and the WAD as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "spawned_tool.h"
#include "support/scratch_directory.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// Checks the listing of an installed WAD against a row of expected values: how many lines it has
// and how its first and last lines begin. The test keeps the WAD's bytes, runs the tool with its
// streams caught in a scratch folder, splits the output into lines and checks the fields of each.
// It then reads the WAD again and compares it with the kept bytes.
struct FreedoomListing {
  const char* wad;
  std::size_t levels;
  const char* first;
  const char* last;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
void PrintTo(const FreedoomListing& listing, std::ostream* os) {
  *os << listing.wad;
}

// A newline at the end of the text adds no empty last line, so the number of lines can stand for
// the number of levels.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class FreedoomListingTest : public ::testing::TestWithParam<FreedoomListing> {
 protected:
  const testing::ScratchDirectory scratch{"kvellan6-listing"};
};

TEST_P(FreedoomListingTest, ListsEveryLevelInPlayOrder) {
  const fs::path wad = fs::path("/usr/share/games/doom") / GetParam().wad;
  if (!fs::exists(wad)) {
    GTEST_SKIP() << wad << " is missing; install Debian's freedoom package";
  }
  const std::string before = ReadFile(wad);
  const ToolResult run =
      SpawnTool({"--list", wad.string()}, scratch.path(),
                scratch.path() / "stdout", scratch.path() / "stderr");
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  const std::vector<std::string> lines = LinesOf(run.output);
  // Fatal, since front() and back() below need at least one line.
  ASSERT_EQ(lines.size(), GetParam().levels) << run.output;
  // The tab in the expected text ends the name, so "MAP01" cannot match a longer one.
  EXPECT_TRUE(lines.front().starts_with(GetParam().first)) << lines.front();
  EXPECT_TRUE(lines.back().starts_with(GetParam().last)) << lines.back();
  for (const std::string& line : lines) {
    std::istringstream fields(line);
    std::string name, format, count, textures;
    std::getline(fields, name, '\t');
    std::getline(fields, format, '\t');
    std::getline(fields, count, '\t');
    // Takes the rest of the line, so a fifth field would fail the TEXTURE1 comparison.
    std::getline(fields, textures);
    EXPECT_EQ(format, "DOOM") << line;
    EXPECT_GT(std::stol(count), 0) << line;
    // A sidedef has three texture fields: upper, lower and middle.
    EXPECT_EQ(std::stol(count) % 3, 0) << line;
    EXPECT_EQ(textures, "TEXTURE1") << line;
  }
  EXPECT_TRUE(ReadFile(wad) == before) << "the WAD changed";
}

INSTANTIATE_TEST_SUITE_P(
    Freedoom, FreedoomListingTest,
    ::testing::Values(FreedoomListing{"freedoom1.wad", 36, "E1M1\t", "E4M9\t"},
                      FreedoomListing{"freedoom2.wad", 32, "MAP01\t",
                                      "MAP32\t"},
                      FreedoomListing{"freedm.wad", 32, "MAP01\t", "MAP32\t"}),
    [](const auto& info) {
      // GoogleTest allows no dot in a test name: freedoom1.wad becomes freedoom1.
      const std::string wad = info.param.wad;
      return wad.substr(0, wad.find('.'));
    });

}  // namespace
}  // namespace kv
