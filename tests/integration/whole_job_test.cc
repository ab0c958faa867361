// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/scratch_directory.h"
#include "support/summary_line.h"
#include "support/wad_builder.h"
#include "support/walk_oracle.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using testing::SeedAtTheEndOf;

// Runs the built tool through a shell on whole WADs (Freedoom's games, a generated demo and a PWAD
// of maps alone) and judges the bytes it leaves. RandomizeCopy is the usual path: it makes a new
// copy.wad, has RunTool run the job on it and hands the bytes from before and after to FindDamage.
// CompareLevels and ChangedLumps then tell which lumps differ. As the next RandomizeCopy
// overwrites copy.wad, a test that needs the earlier result must read it first.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

struct JobResult {
  int status = -1;
  std::string screen;  // the 25 lines printed at the exit prompt
};

// Runs the built tool with no terminal, as a script would.
JobResult RunTool(const std::string& arguments) {
  // The shell splits the arguments at blanks, so no path put in them may hold one. Standard error
  // joins the same pipe, which is why notes and the seed are looked for in JobResult::screen too.
  const std::string command =
      std::string(KV_BINARY) + " " + arguments + " </dev/null 2>&1";
  JobResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  // The pipe is read to its end before pclose, so the tool can't stall on a full pipe. Appending
  // by count keeps zero bytes.
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    result.screen.append(buffer, got);
  }
  // pclose gives the shell's wait status, and a shell exits with the status of its last command,
  // here the tool's.
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class WholeJobTest : public ::testing::Test {
 protected:
  // Copies the WAD, runs the job on the copy with the options in front and
  // checks every change.
  JobResult RandomizeCopy(const fs::path& wad, const std::string& switches,
                          const std::string& options = "",
                          const testing::JobOptions& judged = {}) {
    const fs::path copy = directory / "copy.wad";
    // Overwriting lets one test run several jobs, each starting from the untouched WAD and not
    // from the last job's result.
    fs::copy_file(wad, copy, fs::copy_options::overwrite_existing);
    const std::string before = ReadFile(copy);
    // The tool and FindDamage get the same switches and path. The options go to the tool alone;
    // the oracle learns what they ask for from judged, so a caller must keep the two in step.
    const std::string commandTail = switches + " " + copy.string();
    JobResult result = RunTool(options + " " + commandTail);
    const std::string after = ReadFile(copy);
    EXPECT_EQ(result.status, 0) << result.screen;
    EXPECT_TRUE(after != before) << "nothing was rewritten";
    const auto damage = testing::FindDamage(before, after, commandTail, judged);
    EXPECT_FALSE(damage) << *damage;
    return result;
  }

  // Must stay above directory, which refers to the path it holds: members are set up in the order
  // they are declared.
  const testing::ScratchDirectory scratch{"kvellan6-job"};
  const fs::path& directory = scratch.path();
};

// Every level of the WAD, by the range that names its last.
struct FreedoomJob {
  const char* wad;
  const char* switches;
  // The number of SIDEDEFS lumps the WAD must hold, which is also how many the run must change.
  std::size_t levels;
};

// GoogleTest finds this by the argument's type and prints the WAD's name for the parameter, where
// it would otherwise dump the struct's bytes.
void PrintTo(const FreedoomJob& job, std::ostream* os) { *os << job.wad; }

struct LevelChanges {
  std::size_t levels = 0;   // SIDEDEFS lumps in the WAD
  std::size_t changed = 0;  // those that hold other bytes after the run
};

LevelChanges CompareLevels(const std::string& before,
                           const std::string& after) {
  LevelChanges changes;
  for (const testing::BuiltLump& lump : testing::ReadDirectoryOf(before)) {
    if (lump.name != "SIDEDEFS") continue;
    ++changes.levels;
    // The directory is read from the file before the run and its offsets serve for both, so this
    // suits only runs in place that leave each lump where it was.
    if (before.compare(lump.offset, lump.size, after, lump.offset, lump.size) !=
        0) {
      ++changes.changed;
    }
  }
  return changes;
}

class FreedoomJobTest : public WholeJobTest,
                        public ::testing::WithParamInterface<FreedoomJob> {};

TEST_P(FreedoomJobTest, EveryLevelChangesOnlyByWholeSubstitutions) {
  const fs::path wad = fs::path("/usr/share/games/doom") / GetParam().wad;
  if (!fs::exists(wad)) {
    GTEST_SKIP() << wad << " is missing; install Debian's freedoom package";
  }
  const JobResult result = RandomizeCopy(wad, GetParam().switches);
  EXPECT_NE(result.screen.find("PRESS ANY KEY TO EXIT"), std::string::npos);
  const LevelChanges changes =
      CompareLevels(ReadFile(wad), ReadFile(directory / "copy.wad"));
  // The first count shows that the WAD is the one expected, the second that no level was left out:
  // 36 of 36 for freedoom1.wad.
  EXPECT_EQ(changes.levels, GetParam().levels);
  EXPECT_EQ(changes.changed, GetParam().levels);
}

// The oracle also holds every substitute to the WAD's list: defined, never
// its first texture (AASTINKY in freedoom1.wad), and here of the size of
// the name it replaced.
TEST_P(FreedoomJobTest, SameSizeKeepsTheWidthAndHeightOfEveryField) {
  const fs::path wad = fs::path("/usr/share/games/doom") / GetParam().wad;
  if (!fs::exists(wad)) {
    GTEST_SKIP() << wad << " is missing; install Debian's freedoom package";
  }
  RandomizeCopy(wad, GetParam().switches, "--same-size",
                {.iwad = std::nullopt, .sameSize = true, .kept = {}});
  const LevelChanges changes =
      CompareLevels(ReadFile(wad), ReadFile(directory / "copy.wad"));
  EXPECT_EQ(changes.changed, GetParam().levels);
}

// A run started by the real clock names its seed, and the same seed gives
// the same file and the same screen again, in place and written out.
TEST_P(FreedoomJobTest, TheSeedSaidAfterARunRepeatsIt) {
  const fs::path wad = fs::path("/usr/share/games/doom") / GetParam().wad;
  if (!fs::exists(wad)) {
    GTEST_SKIP() << wad << " is missing; install Debian's freedoom package";
  }
  const std::string switches = GetParam().switches;
  const JobResult first = RandomizeCopy(wad, switches);
  const std::string seed = SeedAtTheEndOf(first.screen);
  // Stops here without a seed: with an empty one the shell would hand the tool -LS11 as the word
  // after --seed.
  ASSERT_NE(seed, "") << first.screen;
  const std::string firstFile = ReadFile(directory / "copy.wad");

  const JobResult again = RandomizeCopy(wad, switches, "--seed " + seed);
  // Compared inside EXPECT_TRUE because a failing EXPECT_EQ would print both WADs in full.
  EXPECT_TRUE(ReadFile(directory / "copy.wad") == firstFile);
  // Both runs use the same path for the copy, so the screens can match to the byte, the seed at
  // the end included.
  EXPECT_EQ(again.screen, first.screen);

  // Written out twice with the seed: the same PWAD, whose maps hold what
  // the run in place left.
  std::string pwads[2];
  for (std::string& pwad : pwads) {
    const fs::path out = directory / "random.wad";
    const JobResult run = RunTool("--seed=" + seed + " -o " + out.string() +
                                  " " + switches + " " + wad.string());
    EXPECT_EQ(run.status, 0) << run.screen;
    EXPECT_EQ(SeedAtTheEndOf(run.screen), seed);
    pwad = ReadFile(out);
    // Without this, a second run that wrote nothing would pass on the first run's file; now
    // ReadFile would give an empty string instead.
    fs::remove(out);
  }
  EXPECT_TRUE(pwads[0] == pwads[1]);
  const auto lumps = testing::ReadDirectoryOf(pwads[0]);
  const auto inPlace = testing::ReadDirectoryOf(firstFile);
  std::size_t compared = 0;
  // The PWAD's lumps lie at other offsets than the game's, so the two directories are walked side
  // by side and the nth SIDEDEFS of one is paired with the nth of the other.
  for (std::size_t i = 0, j = 0; i < lumps.size(); ++i) {
    if (lumps[i].name != "SIDEDEFS") continue;
    while (inPlace[j].name != "SIDEDEFS") ++j;
    EXPECT_EQ(pwads[0].substr(lumps[i].offset, lumps[i].size),
              firstFile.substr(inPlace[j].offset, inPlace[j].size))
        << "map " << compared;
    ++j;
    ++compared;
  }
  // Keeps the loop above from passing on a PWAD with too few maps, or none.
  EXPECT_EQ(compared, GetParam().levels);

  // Seeds a hundredth apart, the day's last and the next day's first,
  // draw other names.
  RandomizeCopy(wad, switches, "--seed 23:59:59.99");
  const std::string lastOfTheDay = ReadFile(directory / "copy.wad");
  const JobResult next = RandomizeCopy(wad, switches, "--seed 00:00:00.00");
  EXPECT_EQ(SeedAtTheEndOf(next.screen), "00:00:00.00");
  EXPECT_FALSE(ReadFile(directory / "copy.wad") == lastOfTheDay);
}

// --levels all takes the same levels the switches do, by their names.
TEST_P(FreedoomJobTest, LevelsAllRewritesEveryLevel) {
  const fs::path wad = fs::path("/usr/share/games/doom") / GetParam().wad;
  if (!fs::exists(wad)) {
    GTEST_SKIP() << wad << " is missing; install Debian's freedoom package";
  }
  const fs::path copy = directory / "copy.wad";
  fs::copy_file(wad, copy);
  const JobResult result =
      RunTool(std::string("--levels all ").append(copy.string()));
  EXPECT_EQ(result.status, 0) << result.screen;
  const std::string before = ReadFile(wad);
  const std::string after = ReadFile(copy);
  // The tool was given --levels all, but the oracle gets the switches for the same range, such as
  // -LS11 -LE49, so the two ways of choosing levels are held to one result.
  const auto damage = testing::FindDamage(
      before, after, std::string(GetParam().switches) + " " + copy.string());
  EXPECT_FALSE(damage) << *damage;
  const LevelChanges changes = CompareLevels(before, after);
  EXPECT_EQ(changes.levels, GetParam().levels);
  EXPECT_EQ(changes.changed, GetParam().levels);
}

// A world has nine levels: -LE49 ends at 4 x 9 = 36, and -LE45 at 3 x 9 + 5 = 32. The test's name
// is cut to nine characters, "freedoom1", as GoogleTest allows no dot in it.
INSTANTIATE_TEST_SUITE_P(
    Freedoom, FreedoomJobTest,
    ::testing::Values(FreedoomJob{"freedoom1.wad", "-LS11 -LE49", 36},
                      FreedoomJob{"freedoom2.wad", "-LS11 -LE45", 32}),
    [](const auto& info) { return std::string(info.param.wad).substr(0, 9); });

// The lumps whose bytes differ after the run, each named after the level
// it belongs to: "MAP15 SIDEDEFS".
std::vector<std::string> ChangedLumps(const std::string& before,
                                      const std::string& after) {
  std::vector<std::string> changed;
  std::string level;
  for (const testing::BuiltLump& lump : testing::ReadDirectoryOf(before)) {
    // A marker such as MAP15 has five characters, so a longer name such as MAPINFO does not start
    // a level. The level holds until the next marker: lumps after the last map still bear its
    // name, and those before the first have an empty one.
    if (lump.name.rfind("MAP", 0) == 0 && lump.name.size() == 5) {
      level = lump.name;
    }
    if (before.compare(lump.offset, lump.size, after, lump.offset, lump.size)) {
      changed.push_back(level + " " + lump.name);
    }
  }
  return changed;
}

TEST_F(WholeJobTest, LevelsMap15ChangesOnlyMap15sSidedefs) {
  const fs::path wad = "/usr/share/games/doom/freedoom2.wad";
  if (!fs::exists(wad)) {
    GTEST_SKIP() << wad << " is missing; install Debian's freedoom package";
  }
  const fs::path copy = directory / "copy.wad";
  fs::copy_file(wad, copy);
  const JobResult result =
      RunTool(std::string("--levels MAP15 ").append(copy.string()));
  EXPECT_EQ(result.status, 0) << result.screen;
  const std::string before = ReadFile(wad);
  const std::string after = ReadFile(copy);
  // ChangedLumps reads both files at the offsets of the first, so files of different sizes must
  // not get that far.
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(ChangedLumps(before, after),
            std::vector<std::string>{"MAP15 SIDEDEFS"});
  // MAP15 is world 2 level 6 of the switches.
  const auto damage = testing::FindDamage(
      before, after, std::string("-LS26 -LE26 ").append(copy.string()));
  EXPECT_FALSE(damage) << *damage;
  // Its screen names the level it rewrote.
  EXPECT_NE(result.screen.find("World 2       World 2"), std::string::npos);
  // The screen counts by world and level: MAP15 is 9 + 6, the sixth level of world 2.
  EXPECT_NE(result.screen.find("Level 6       Level 6"), std::string::npos);
}

TEST_F(WholeJobTest, DemoWadIsRandomizedLevelByLevel) {
  const fs::path demo = directory / "demo.wad";
  const std::string make = std::string(KV_DEMO_WAD_MAKER) + " " + demo.string();
  ASSERT_EQ(std::system(make.c_str()), 0);
  RandomizeCopy(demo, "-LS11 -LE39");
  // Starts from a new copy of the demo, with a range that begins and ends in the middle of a
  // world.
  RandomizeCopy(demo, "-LS23 -LE34");
}

// freedoom2.wad's maps alone, as a map PWAD carries them: no texture lumps.
std::string MapsOf(const std::string& game) {
  testing::WadBuilder maps("PWAD");
  bool inLevel = false;
  for (const testing::BuiltLump& lump : testing::ReadDirectoryOf(game)) {
    const bool marker = lump.name.rfind("MAP", 0) == 0 && lump.name.size() == 5;
    if (marker) inLevel = true;
    // The first TEXTURE lump after a map ends the copy, and whatever follows it is dropped as
    // well. Lumps before the first marker are passed over, as inLevel is still false.
    if (!marker && inLevel && lump.name.rfind("TEXTURE", 0) == 0) break;
    if (inLevel) maps.AddLump(lump.name, game.substr(lump.offset, lump.size));
  }
  return maps.Build();
}

class MapWadJobTest : public WholeJobTest {
 protected:
  void SetUp() override {
    const fs::path game = "/usr/share/games/doom/freedoom2.wad";
    if (!fs::exists(game)) {
      GTEST_SKIP() << game << " is missing; install Debian's freedoom package";
    }
    gamePath = directory / "game.wad";
    // The tool is given this copy as its --iwad, so a test can check that the run left the game as
    // it was.
    fs::copy_file(game, gamePath);
    mapsPath = directory / "maps.wad";
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a test runs the tool on it.
    std::ofstream(mapsPath, std::ios::binary) << MapsOf(ReadFile(gamePath));
  }
  fs::path gamePath;
  fs::path mapsPath;
};

TEST_F(MapWadJobTest, DrawsOnlyTheGamesNamesWithIwad) {
  const std::string game = ReadFile(gamePath);
  // Both strings end in --iwad because the game's path is added right after them as its value.
  // Only the second also asks for the same size, which the comparison below turns into sameSize
  // for the oracle.
  for (const char* options : {"--iwad", "--same-size --iwad"}) {
    const JobResult result = RandomizeCopy(
        mapsPath, "-LS11 -LE45", std::string(options) + " " + gamePath.string(),
        {.iwad = game,
         .sameSize = std::string(options) != "--iwad",
         .kept = {}});
    EXPECT_EQ(result.screen.find("kvellan6: note:"), std::string::npos)
        << result.screen;
  }
  EXPECT_EQ(ReadFile(gamePath), game);
}

TEST_F(MapWadJobTest, NotesWithoutIwadThatTheGameMayLackNames) {
  const JobResult result = RandomizeCopy(mapsPath, "-LS11 -LE45");
  // The note is the counterpart of the test above, where --iwad names the game and no note may
  // appear.
  EXPECT_NE(result.screen.find("kvellan6: note: the WAD has no TEXTURE1"),
            std::string::npos)
      << result.screen;
}

}  // namespace
}  // namespace kv
