// SPDX-License-Identifier: GPL-2.0-or-later
// Runs that write the chosen levels' maps to a PWAD (-o), against files, a
// clock and a terminal in memory, judged against in-place runs of the same
// WAD with the same clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fault.h"
#include "run/run_driver.h"
#include "support/memory_file_system.h"
#include "support/program_runner.h"
#include "support/scripted_terminal.h"
#include "support/summary_line.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::BuiltLump;
using testing::ReadDirectoryOf;
using testing::ScriptedTerminal;
using testing::Sidedef;
using testing::WadBuilder;

constexpr char kWad[] = "GAME.WAD";
constexpr char kOutput[] = "random.wad";
constexpr char kEarlierOutput[] = "the PWAD of an earlier run";

const std::vector<Sidedef> kSides = {
    {.upper = "STARTAN3", .lower = "SW1BRN1"},
    {.upper = "-", .lower = "-", .middle = "BROWN1"},
    {.upper = "-", .lower = "DOOR1"},
    {.upper = "LITE3", .lower = "-"},
    {.upper = "-", .lower = "-", .middle = "STARG3"},
    {.upper = "-", .lower = "-", .middle = "SW1VINE"}};

// Three levels among lumps of no map, with what maps may hold beside the
// Doom lumps: data in the marker, Hexen's BEHAVIOR, glBSP's GL lumps.
std::string GameWad() {
  return WadBuilder()
      .AddLump("PLAYPAL", std::string(768, '\1'))
      .AddLevel("E1M1", kSides)
      .AddLump("GL_E1M1", "gl marker")
      .AddLump("GL_VERT", "gl vertexes")
      .AddLump("GL_PVS", "")
      .AddLump("ENDOOM", std::string(40, '\2'))
      .AddLump("E1M2", "data in the marker")
      .AddLevel("E1M3", {kSides[1], kSides[0], kSides[3]})
      .AddLump("BEHAVIOR", "hexen scripts")
      .AddTextureLump("TEXTURE1", {"STARTAN3", "SW1BRN1", "BROWN1", "DOOR1",
                                   "LITE3", "SW1VINE", "STARTAN2", "SW2BRN1",
                                   "BROWN96", "DOOR3", "LITE5"})
      .AddLevel("E1M2", {kSides[5], kSides[2]})
      .Build();
}

struct RunResult {
  int status = -1;
  std::string errorLine;
  std::vector<std::string> statusTexts;
  std::string errors;
  std::string screen;  // the rows of the final screen, one after another
};

class OutputRunTest : public ::testing::Test {
 protected:
  RunResult Run(const std::string& commandTail, const Options& options) {
    const testing::ProgramOutcome run = runner.Run(commandTail, options);
    RunResult result{run.status, run.errorLine(), run.statusTexts, run.errors,
                     ""};
    for (int row = 1; row <= 25; ++row)
      result.screen += run.screen->RowText(row);
    return result;
  }

  RunResult RunOut(const std::string& switches,
                   const std::string& output = kOutput) {
    Options options;
    options.output = output;
    return Run(switches + " " + kWad, options);
  }

  // The WAD as an in-place run with the same clock leaves it.
  std::string InPlace(const std::string& wad, const std::string& switches) {
    files.Add("INPLACE.WAD", wad);
    EXPECT_EQ(Run(switches + " INPLACE.WAD", {}).status, 0);
    return files.Contents("INPLACE.WAD");
  }

  // Only the WAD and the output: no temporary file is left.
  void ExpectOnlyTheWadAndTheOutput() {
    EXPECT_EQ(files.Paths(), (std::vector<std::string>{kWad, kOutput}));
  }

  MemoryFileSystem files;
  testing::ProgramRunner runner{files};
};

std::string DataOf(const std::string& wad, const BuiltLump& lump) {
  return wad.substr(lump.offset, lump.size);
}

// The count lumps of a map as the WAD holds them, from the last marker of
// its name, which the game takes.
std::vector<BuiltLump> MapIn(const std::vector<BuiltLump>& lumps,
                             const std::string& marker, std::size_t count) {
  for (std::size_t i = lumps.size(); i-- > 0;) {
    if (lumps[i].name == marker) {
      return {lumps.begin() + i, lumps.begin() + i + count};
    }
  }
  ADD_FAILURE() << "no " << marker;
  return {};
}

TEST_F(OutputRunTest, HoldsTheChosenMapsWithTheSidedefsOfAnInPlaceRun) {
  const std::string wad = GameWad();
  files.Add(kWad, wad);
  files.SetReadOnly(kWad);
  files.Add(kOutput, kEarlierOutput);
  const RunResult run = RunOut("-LS11 -LE13");
  ASSERT_EQ(run.status, 0) << run.errors;
  // One line: the summary, naming the output and the clock's seed.
  const auto summary = testing::SummaryAtTheEndOf(run.errors);
  ASSERT_TRUE(summary) << run.errors;
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
  EXPECT_EQ(summary->levels, 3);
  EXPECT_EQ(summary->output, kOutput);
  EXPECT_EQ(summary->seed, "12:00:00.50");
  EXPECT_TRUE(files.Contents(kWad) == wad) << "the WAD changed";
  ExpectOnlyTheWadAndTheOutput();

  const std::string inPlace = InPlace(wad, "-LS11 -LE13");
  const std::string out = files.Contents(kOutput);
  ASSERT_EQ(out.substr(0, 4), "PWAD");
  const std::vector<BuiltLump> wadLumps = ReadDirectoryOf(wad);
  // The lump that names the origin, then in play order each map as the WAD
  // lays it out, up to the first lump that belongs to no map.
  std::vector<BuiltLump> expected = {{"KVELLAN6", 0, 0}};
  for (const auto& map :
       {MapIn(wadLumps, "E1M1", 14), MapIn(wadLumps, "E1M2", 11),
        MapIn(wadLumps, "E1M3", 12)}) {
    expected.insert(expected.end(), map.begin(), map.end());
  }
  const std::vector<BuiltLump> outLumps = ReadDirectoryOf(out);
  ASSERT_EQ(outLumps.size(), expected.size());
  int sidedefs = 0, rewritten = 0;
  for (std::size_t i = 0; i < outLumps.size(); ++i) {
    SCOPED_TRACE("lump " + std::to_string(i) + " " + expected[i].name);
    EXPECT_EQ(outLumps[i].name, expected[i].name);
    const std::string data = DataOf(out, outLumps[i]);
    if (expected[i].name == "KVELLAN6") continue;  // read back below
    if (expected[i].name == "SIDEDEFS") {
      ++sidedefs;
      rewritten += data != DataOf(wad, expected[i]);
      EXPECT_EQ(data, DataOf(inPlace, expected[i]));
    } else {
      EXPECT_EQ(data, DataOf(wad, expected[i]));
    }
  }
  EXPECT_EQ(sidedefs, 3);
  // E1M2's two names, of small groups, may both be drawn for themselves.
  EXPECT_GE(rewritten, 2) << "the run rewrote too little to tell";
}

// The PWAD begins with a text lump that says where it came from, and so how
// to make it again: the tool, the seed, the options, the levels, and the
// WAD's name, without its folders, and size.
TEST_F(OutputRunTest, BeginsWithALumpThatNamesItsOrigin) {
  const std::string wad = GameWad();
  files.AddDirectory("wads");
  files.Add("wads/game.wad", wad);
  files.AddDirectory("games");
  files.Add("games/doom2.wad",
            WadBuilder().AddTextureLump("TEXTURE1", {"AASTINKY"}).Build());
  struct Case {
    Options options;
    std::string switches;
    std::string text;  // up to the size, the same in every case
  };
  Options given;
  given.seed = TimeOfDay{21, 7, 30, 5};
  given.iwad = "games/doom2.wad";
  given.sameSize = true;
  const Case cases[] = {
      {{},
       "-LS12 -LE13",
       "tool: kvellan6 1.06\n"
       "seed: 12:00:00.50\n"
       "options: none\n"
       "levels: -LS12 -LE13\n"
       "wad: game.wad\n"},
      {given, "-LS11 -LE13",
       "tool: kvellan6 1.06\n"
       "seed: 21:07:30.05\n"
       "options: --iwad doom2.wad --same-size\n"
       "levels: -LS11 -LE13\n"
       "wad: game.wad\n"},
  };
  for (const Case& c : cases) {
    Options options = c.options;
    options.output = kOutput;
    const RunResult run = Run(c.switches + " wads/game.wad", options);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::string out = files.Contents(kOutput);
    const std::vector<BuiltLump> lumps = ReadDirectoryOf(out);
    ASSERT_GE(lumps.size(), 2u);
    EXPECT_EQ(lumps[0].name, "KVELLAN6");
    std::string text = c.text;
    text.append("wad-size: ").append(std::to_string(wad.size())).append("\n");
    EXPECT_EQ(DataOf(out, lumps[0]), text);
    EXPECT_EQ(lumps[1].name, c.switches == "-LS12 -LE13" ? "E1M2" : "E1M1");
  }
}

// With a seed the clock does not count: at any time of day the same seed
// gives the same bytes and the same screens, in place and written out.
TEST_F(OutputRunTest, ASeedRepeatsTheRunAtAnyTimeOfDay) {
  const std::string wad = GameWad();
  Options inPlace;
  inPlace.seed = TimeOfDay{3, 14, 15, 92};
  Options writtenOut = inPlace;
  writtenOut.output = kOutput;
  struct Repeat {
    RunResult run;
    std::string file;
  };
  const auto runAt = [&](TimeOfDay time, const Options& options,
                         const std::string& path) {
    runner.clock.Set(time);
    files.Add(kWad, wad);
    Repeat repeat{Run(std::string("-LS11 -LE13 ") + kWad, options),
                  files.Contents(path)};
    EXPECT_EQ(repeat.run.status, 0) << repeat.run.errors;
    return repeat;
  };
  for (const auto& [options, path] :
       {std::pair{inPlace, kWad}, std::pair{writtenOut, kOutput}}) {
    SCOPED_TRACE(options.output ? "written out" : "in place");
    const Repeat first = runAt({12, 0, 0, 50}, options, path);
    const Repeat again = runAt({23, 59, 59, 99}, options, path);
    EXPECT_NE(first.file, wad);
    EXPECT_TRUE(again.file == first.file);
    EXPECT_EQ(again.run.statusTexts, first.run.statusTexts);
    EXPECT_EQ(again.run.screen, first.run.screen);
    // The same summary, naming the seed given.
    EXPECT_EQ(again.run.errors, first.run.errors);
    const auto summary = testing::SummaryAtTheEndOf(again.run.errors);
    ASSERT_TRUE(summary) << again.run.errors;
    EXPECT_EQ(summary->seed, "03:14:15.92");
  }
}

// The same steps and texts as in place: the screen names the WAD, not the
// output.
TEST_F(OutputRunTest, ShowsWhatAnInPlaceRunShows) {
  const std::string wad = GameWad();
  files.Add(kWad, wad);
  const RunResult out = RunOut("-LS11 -LE13");
  const RunResult inPlace = Run(std::string("-LS11 -LE13 ") + kWad, {});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.statusTexts, inPlace.statusTexts);
}

// Packed WADs point two maps' SIDEDEFS at one set of bytes: in place the
// second level walks what the first wrote, written out each map gets its
// own copy, walked once from the WAD's bytes, as if it had its own.
TEST_F(OutputRunTest, SharedSidedefsAreWalkedOnceForEachMap) {
  const std::string unshared =
      WadBuilder().AddLevel("E1M1", kSides).AddLevel("E1M2", kSides).Build();
  std::string packed = unshared;
  const std::vector<BuiltLump> lumps = ReadDirectoryOf(unshared);
  const std::size_t directoryAt = packed.size() - 16 * lumps.size();
  packed.replace(directoryAt + 16 * 14, 4,
                 testing::LittleEndian32(lumps[3].offset));
  files.Add(kWad, packed);
  ASSERT_EQ(RunOut("-LS11 -LE12").status, 0);
  EXPECT_TRUE(files.Contents(kWad) == packed);

  const std::string inPlace = InPlace(unshared, "-LS11 -LE12");
  const std::string out = files.Contents(kOutput);
  const std::vector<BuiltLump> outLumps = ReadDirectoryOf(out);
  ASSERT_EQ(outLumps.size(), 23u);  // the two maps after the origin's lump
  EXPECT_NE(outLumps[4].offset, outLumps[15].offset);
  EXPECT_EQ(DataOf(out, outLumps[4]), DataOf(inPlace, lumps[3]));
  EXPECT_EQ(DataOf(out, outLumps[15]), DataOf(inPlace, lumps[14]));
}

// Every check of an in-place run, and the output's own, come before the
// output is begun: a refused run leaves the WAD, an earlier output and the
// folder as they were.
TEST_F(OutputRunTest, RefusedRunsBeginNoOutput) {
  const std::string good = GameWad();
  // E1M1's SIDEDEFS stands after a lump of no map, which ends the map.
  const std::string foreign =
      WadBuilder()
          .AddLump("E1M1", "")
          .AddLump("THINGS", "things")
          .AddLump("DEMO1", "demo")
          .AddLump("SIDEDEFS", testing::SidedefsLump(kSides))
          .Build();
  // E1M1's BLOCKMAP reaches past the end of the file.
  std::string damaged = WadBuilder().AddLevel("E1M1", kSides).Build();
  damaged.replace(damaged.size() - 16 + 4, 4, testing::LittleEndian32(999));
  struct Case {
    std::string wad;
    std::string switches;
    std::string errorLine;
  };
  const std::vector<Case> cases = {
      {good, "-LS11 -LE19", "NO LEVEL E1M4 IN WAD"},
      {good, "-LS12 -LE11", "INVALID LEVEL SPECIFIED"},
      {"PWAD", "-LS11 -LE11", "NOT A WAD FILE"},
      {foreign, "-LS11 -LE11", "FOREIGN LUMP IN LEVEL E1M1"},
      {damaged, "-LS11 -LE11", "WAD FILE IS DAMAGED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errorLine);
    files.Add(kWad, c.wad);
    files.Add(kOutput, kEarlierOutput);
    const int callsBefore = files.outputCalls();
    const RunResult run = RunOut(c.switches);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errorLine, c.errorLine);
    EXPECT_EQ(files.outputCalls(), callsBefore);
    EXPECT_EQ(files.Contents(kOutput), kEarlierOutput);
    EXPECT_TRUE(files.Contents(kWad) == c.wad);
    ExpectOnlyTheWadAndTheOutput();
  }
  // In place, the level whose SIDEDEFS stands after a lump of no map is
  // rewritten as it always was.
  files.Add(kWad, foreign);
  EXPECT_EQ(Run(std::string("-LS11 -LE11 ") + kWad, {}).status, 0);
  EXPECT_NE(files.Contents(kWad), foreign);
}

// The WAD by the same path, a second name or a symbolic link, or a link to
// a link, is refused before anything is written. (Other paths to it through
// a folder are tried on disk.)
TEST_F(OutputRunTest, TheWadItselfIsRefusedThroughEveryName) {
  const std::string wad = GameWad();
  files.AddDirectory("wads");
  files.Add("wads/game.wad", wad);
  files.AddHardLink("wads/game.wad", "wads/hard.wad");
  files.AddSymbolicLink("wads/soft.wad", "wads/game.wad");
  files.AddSymbolicLink("wads/softer.wad", "wads/soft.wad");
  for (const std::string output :
       {"wads/game.wad", "wads/hard.wad", "wads/soft.wad", "wads/softer.wad"}) {
    SCOPED_TRACE(output);
    Options options;
    options.output = output;
    const int callsBefore = files.outputCalls();
    const RunResult run = Run("-LS11 -LE13 wads/game.wad", options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errorLine, "OUTPUT FILE IS THE WAD ITSELF");
    EXPECT_EQ(run.errors, "kvellan6: OUTPUT FILE IS THE WAD ITSELF\n");
    EXPECT_EQ(files.outputCalls(), callsBefore);
    EXPECT_TRUE(files.Contents("wads/game.wad") == wad);
  }
}

// The game named with --iwad is only read, and never replaced either.
TEST_F(OutputRunTest, TheGameGivenWithIwadIsRefusedAsTheOutput) {
  const std::string game =
      WadBuilder().AddTextureLump("TEXTURE1", {"AASTINKY", "STARTAN3"}).Build();
  files.Add(kWad, WadBuilder().AddLevel("MAP01", kSides).Build());
  files.Add("game.wad", game);
  files.AddSymbolicLink("link.wad", "game.wad");
  for (const std::string output : {"game.wad", "link.wad"}) {
    SCOPED_TRACE(output);
    Options options;
    options.output = output;
    options.iwad = "game.wad";
    const RunResult run = Run(std::string("-LS11 -LE11 ") + kWad, options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errorLine, "OUTPUT FILE IS THE IWAD");
    EXPECT_EQ(files.outputCalls(), 0);
    EXPECT_TRUE(files.Contents("game.wad") == game);
  }
}

// However far the output gets before the system fails it (its creation,
// any write, the flush, the rename), nothing of it is left and an earlier
// output stays as it was; only a failed flush of the folder comes after
// the rename, when the new PWAD already stands whole in the output's place.
TEST_F(OutputRunTest, AFaultAtAnyOutputStepLeavesTheEarlierOutput) {
  const std::string wad = GameWad();
  files.Add(kWad, wad);
  files.Add(kOutput, kEarlierOutput);
  ASSERT_EQ(RunOut("-LS11 -LE13").status, 0);
  const std::string whole = files.Contents(kOutput);
  const int steps = files.outputCalls();
  ASSERT_GT(steps, 20);  // a write a lump that holds bytes, at least

  for (int failing = 0; failing < steps; ++failing) {
    SCOPED_TRACE("output step " + std::to_string(failing) + " fails");
    files.Add(kOutput, kEarlierOutput);
    files.FailOutputAfter(failing);
    const RunResult run = RunOut("-LS11 -LE13");
    files.FailOutputAfter(-1);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errorLine, failing == 0 ? "CANNOT WRITE OUTPUT FILE"
                                          : "WRITE ERROR ON OUTPUT FILE");
    EXPECT_NE(run.errors.find(": injected fault\n"), std::string::npos)
        << run.errors;
    // No field of the level it stopped in stands anywhere to be counted.
    EXPECT_EQ(run.errors.find(" texture field"), std::string::npos)
        << run.errors;
    EXPECT_TRUE(files.Contents(kWad) == wad);
    ExpectOnlyTheWadAndTheOutput();
    const bool renamed = failing == steps - 1;
    EXPECT_EQ(files.Contents(kOutput), renamed ? whole : kEarlierOutput);
  }
}

// A terminal that cannot show the screen, as a plain one printing to a full
// disk: every flush fails.
class UnprintableTerminal : public ScriptedTerminal {
 public:
  void Flush(const TextConsole&) override {
    throw Fault("cannot write the screen to standard output");
  }
};

// The status says 1 when the screen cannot be shown; standard error says
// whether the PWAD was written all the same, so that nobody trusts an
// earlier one, and says nothing of it when it was not.
TEST_F(OutputRunTest, AScreenThatCannotBeShownSaysWhetherThePwadWasWritten) {
  files.Add(kWad, GameWad());
  ASSERT_EQ(RunOut("-LS11 -LE13").status, 0);
  const int steps = files.outputCalls();
  const std::string screenFailed =
      "kvellan6: cannot write the screen to standard output\n";
  struct Case {
    int outputStepsThatSucceed;
    std::string errors;
  };
  const std::string seed =
      "seed 12:00:00.50 (--seed 12:00:00.50 repeats this run)\n";
  const std::string summary = RunOut("-LS11 -LE13").errors;
  ASSERT_TRUE(testing::SummaryAtTheEndOf(summary)) << summary;
  const Case cases[] = {
      {-1, screenFailed + "kvellan6: random.wad was written\n" + summary},
      // The rename fails.
      {steps - 2,
       "kvellan6: WRITE ERROR ON OUTPUT FILE: cannot put in place "
       "random.wad: injected fault\n" +
           screenFailed + "kvellan6: stopped after 3 of 3 levels; " + seed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outputStepsThatSucceed);
    files.Add(kOutput, kEarlierOutput);
    files.FailOutputAfter(c.outputStepsThatSucceed);
    UnprintableTerminal terminal;
    runner.openTerminal = [&terminal] { return terminal.Lend(); };
    Options options;
    options.output = kOutput;
    const testing::ProgramOutcome run =
        runner.Run(std::string("-LS11 -LE13 ") + kWad, options);
    runner.openTerminal = nullptr;
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(files.Contents(kOutput) == kEarlierOutput,
              c.outputStepsThatSucceed >= 0);
  }
}

TEST_F(OutputRunTest, AFolderThatTakesNoFileIsNamedOnStandardError) {
  files.Add(kWad, GameWad());
  files.AddDirectory("locked");
  files.SetReadOnly("locked");
  const RunResult run = RunOut("-LS11 -LE11", "locked/random.wad");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errorLine, "CANNOT WRITE OUTPUT FILE");
  EXPECT_EQ(run.errors,
            "kvellan6: CANNOT WRITE OUTPUT FILE: cannot write "
            "locked/random.wad: permission denied\n");
  EXPECT_EQ(files.Paths(), std::vector<std::string>{kWad});
}

}  // namespace
}  // namespace kv
