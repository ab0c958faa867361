// The built tool writing PWADs (-o) on a real file system: the Freedoom
// WADs read where Debian installs them and never changed, the WAD itself
// refused under every name a folder can give it, a read-only WAD in a
// read-only folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "seed_line.h"
#include "spawned_tool.h"
#include "support/wad_builder.h"
#include "support/walk_oracle.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

class OutputRouteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A parameterized test's name holds a "/", which would make a folder
    // inside the one removed at the end.
    std::string name =
        ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    scratch = fs::temp_directory_path() /
              ("kvellan6-output-" + std::to_string(getpid()) + "-" + name);
    wads = scratch / "wads";
    fs::create_directories(wads);
  }
  void TearDown() override {
    fs::permissions(wads, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(scratch);
  }

  // Runs the tool in the folder of WADs with exactly these words after its
  // name, standard input from /dev/null; its standard streams are kept
  // outside that folder.
  ToolResult Run(std::vector<std::string> words) {
    return SpawnTool(std::move(words), wads, scratch / "stdout",
                     scratch / "stderr");
  }

  std::set<std::string> NamesInWads() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(wads)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  fs::path scratch;
  fs::path wads;
};

// The first SIDEDEFS after the last marker of that name.
const testing::BuiltLump& SidedefsAfter(
    const std::vector<testing::BuiltLump>& lumps, const std::string& marker) {
  std::size_t at = lumps.size();
  for (std::size_t i = 0; i < lumps.size(); ++i) {
    if (lumps[i].name == marker) at = i;
  }
  while (at < lumps.size() && lumps[at].name != "SIDEDEFS") ++at;
  if (at == lumps.size()) throw std::logic_error("no SIDEDEFS for " + marker);
  return lumps[at];
}

struct FreedoomRoute {
  const char* wad;
  const char* switches;
  int levels;
};

void PrintTo(const FreedoomRoute& route, std::ostream* os) { *os << route.wad; }

class FreedoomRouteTest : public OutputRouteTest,
                          public ::testing::WithParamInterface<FreedoomRoute> {
};

// Read where Debian installs it, which only root may write: the WAD is not
// changed, and the PWAD holds every level's map, walked as in place.
TEST_P(FreedoomRouteTest, EveryMapGoesToThePwadAndTheWadStaysAsItWas) {
  const fs::path wad = fs::path("/usr/share/games/doom") / GetParam().wad;
  if (!fs::exists(wad)) {
    GTEST_SKIP() << wad << " is missing; install Debian's freedoom package";
  }
  const std::string before = ReadFile(wad);
  const ToolResult run =
      Run({"-o", "random.wad", GetParam().switches, wad.string()});
  ASSERT_EQ(run.status, 0) << run.errors;
  // Standard error says one line: the seed.
  EXPECT_NE(SeedAtTheEndOf(run.errors), "") << run.errors;
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
  EXPECT_NE(run.output.find("PRESS ANY KEY TO EXIT"), std::string::npos);
  EXPECT_TRUE(ReadFile(wad) == before) << "the WAD changed";
  EXPECT_EQ(NamesInWads(), std::set<std::string>{"random.wad"});

  const std::string pwad = ReadFile(wads / "random.wad");
  const std::string commandTail =
      std::string(GetParam().switches) + " " + wad.string();
  const auto damage = testing::FindOutputDamage(before, pwad, commandTail);
  EXPECT_FALSE(damage) << *damage;
  // Each map's SIDEDEFS differs from the one its marker has in the WAD.
  int rewritten = 0;
  std::string marker;
  const auto original = testing::ReadDirectoryOf(before);
  for (const testing::BuiltLump& lump : testing::ReadDirectoryOf(pwad)) {
    if ((lump.name.size() == 4 && lump.name[0] == 'E' && lump.name[2] == 'M') ||
        (lump.name.size() == 5 && lump.name.rfind("MAP", 0) == 0)) {
      marker = lump.name;
    }
    if (lump.name != "SIDEDEFS") continue;
    const testing::BuiltLump& own = SidedefsAfter(original, marker);
    rewritten +=
        pwad.compare(lump.offset, lump.size, before, own.offset, own.size) != 0;
  }
  EXPECT_EQ(rewritten, GetParam().levels);
  EXPECT_LT(pwad.size(), before.size());
}

INSTANTIATE_TEST_SUITE_P(
    Freedoom, FreedoomRouteTest,
    ::testing::Values(FreedoomRoute{"freedoom1.wad", "-LS11 -LE49", 36},
                      FreedoomRoute{"freedoom2.wad", "-LS11 -LE45", 32}),
    [](const auto& info) { return std::string(info.param.wad).substr(0, 9); });

// The same file by the same path, another path, a hard link or a symbolic
// link: refused before anything is written, whatever the name says.
TEST_F(OutputRouteTest, TheWadItselfIsRefusedUnderEveryName) {
  const std::string wad =
      testing::WadBuilder()
          .AddLevel("E1M1", {testing::Sidedef{0, 0, "STARTAN3"}})
          .Build();
  std::ofstream(wads / "game.wad", std::ios::binary) << wad;
  fs::create_hard_link(wads / "game.wad", wads / "hard.wad");
  fs::create_symlink("game.wad", wads / "soft.wad");
  fs::create_directory_symlink(".", wads / "here");
  const std::set<std::string> names = NamesInWads();
  for (const std::string& output : std::vector<std::string>{
           "game.wad", "./game.wad", (wads / "game.wad").string(),
           "here/game.wad", "hard.wad", "soft.wad"}) {
    SCOPED_TRACE(output);
    const ToolResult run = Run({"-o", output, "-LS11", "-LE11", "game.wad"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "kvellan6: OUTPUT FILE IS THE WAD ITSELF\n");
    EXPECT_TRUE(ReadFile(wads / "game.wad") == wad);
    EXPECT_EQ(NamesInWads(), names);
  }
}

// A WAD without write access, in a folder without it, is only read; the
// PWAD goes to a folder that takes it, with the permissions a new file
// gets.
TEST_F(OutputRouteTest, AReadOnlyWadInAReadOnlyFolderIsRead) {
  const std::string wad =
      testing::WadBuilder()
          .AddLevel("MAP01", {testing::Sidedef{0, 0, "STARTAN3"}})
          .Build();
  std::ofstream(wads / "game.wad", std::ios::binary) << wad;
  fs::permissions(wads / "game.wad", fs::perms::owner_read);
  fs::permissions(wads, fs::perms::owner_read | fs::perms::owner_exec);
  const fs::path output = scratch / "random.wad";
  const ToolResult run =
      Run({"--output=" + output.string(), "-LS11", "-LE11", "game.wad"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(ReadFile(wads / "game.wad") == wad);
  const std::string pwad = ReadFile(output);
  const auto damage =
      testing::FindOutputDamage(wad, pwad, "-LS11 -LE11 game.wad");
  EXPECT_FALSE(damage) << *damage;
}

}  // namespace
}  // namespace kv
