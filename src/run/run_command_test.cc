// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/run_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "support/program_runner.h"
#include "support/summary_line.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using Words = std::vector<std::string>;

constexpr char kOriginalHelp[] =
    "KORVELLANMISTRAPHONICUS V1.06\n"
    "\n"
    "Usage:  KVELLAN6 -LSxy -LExy -File\n"
    "Switch: x=WORLD (1-3) y=LEVEL(1-9)\n"
    "-LS:    START LEVEL\n"
    "-LE:    END LEVEL\n"
    "File:   Location of WAD file\n"
    "Example: KVELLAN6 -LS11 -LE21 C:\\DOOM\\DOOM.WAD\n";

// Whether errors is one line, the summary of a run that rewrote one level
// and wrote to output (empty in place), with the seed of a clock that stood
// at 12:00:00.50 as it started.
bool IsSummaryOfOneLevel(const std::string& errors,
                         const std::string& output = "") {
  const auto summary = testing::SummaryAtTheEndOf(errors);
  return summary && errors.find('\n') == errors.size() - 1 &&
         summary->levels == 1 && summary->output == output &&
         summary->seed == "12:00:00.50";
}

// Files in memory that count every open and every look at a path, so that
// a test can tell that nothing was opened at all.
class CountingFileSystem : public FileSystem {
 public:
  std::unique_ptr<File> Open(const std::string& path,
                             FileAccess access) override {
    ++opens;
    return files.Open(path, access);
  }
  std::unique_ptr<OutputFile> CreateOutputFile(
      const std::string& path) override {
    ++opens;
    return files.CreateOutputFile(path);
  }
  void RequireOutputFileCanBeMade(const std::string& path) override {
    ++opens;
    files.RequireOutputFileCanBeMade(path);
  }
  bool SameFile(const std::string& a, const std::string& b) override {
    ++opens;
    return files.SameFile(a, b);
  }
  MemoryFileSystem files;
  int opens = 0;
};

// Standard output on a full disk: every write fails.
class FullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
};

class RunCommandTest : public ::testing::Test {
 protected:
  int Run(const Words& arguments) {
    return runner.RunCommand(arguments).status;
  }
  // With standard output going to out.
  int Run(const Words& arguments, std::ostream& out) {
    runner.standardOutput = &out;
    const int status = Run(arguments);
    runner.standardOutput = nullptr;
    return status;
  }
  // Cells 23 onwards of a row of the screen as it was when the run waited.
  std::string Line(int row) const {
    return testing::LineOf(*terminal->flushed, row);
  }

  CountingFileSystem files;
  testing::ProgramRunner runner{files};
  std::ostringstream& output = runner.output;
  std::ostringstream& errors = runner.errors;
  FixedClock& clock = runner.clock;
  std::unique_ptr<testing::StatusWatchingTerminal>& terminal = runner.terminal;
};

TEST_F(RunCommandTest, SlashHelpPrintsTheOriginalHelpAndTouchesNoTerminal) {
  for (const Words& arguments :
       {Words{"/H"}, Words{"/h"}, Words{"/?"}, Words{"--", "/H"}}) {
    output.str("");
    EXPECT_EQ(Run(arguments), 0) << arguments.back();
    EXPECT_EQ(output.str(), kOriginalHelp);
    EXPECT_EQ(terminal, nullptr);
  }
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(files.opens, 0);
}

TEST_F(RunCommandTest, NearMissesOfHelpRunAsOrdinaryStarts) {
  for (const Words& arguments :
       {Words{"/H", ""}, Words{"/HELP"}, Words{"-H"}, Words{"/H", "x"},
        Words{"--", "--help"}, Words{"-LS11", "-LE11", "--help"}}) {
    errors.str("");
    EXPECT_EQ(Run(arguments), 1) << arguments.back();
    ASSERT_NE(terminal, nullptr);
    EXPECT_EQ(Line(10), "PRESS ANY KEY TO EXIT");
    EXPECT_EQ(errors.str().substr(0, 10), "kvellan6: ");
  }
  EXPECT_EQ(output.str(), "");
  // After the fixed switches "--help" is the path.
  EXPECT_EQ(Line(11), "FILE NOT FOUND --HELP");
}

TEST_F(RunCommandTest, HelpOptionPrintsTheUsageAndRunsNothing) {
  for (const Words& arguments :
       {Words{"--help"}, Words{"-h"}, Words{"--help", "-LS11", "-LE11", "x"},
        Words{"--version", "-h"}}) {
    output.str("");
    EXPECT_EQ(Run(arguments), 0) << arguments.front();
    const std::string usage = output.str();
    EXPECT_EQ(usage.rfind("Usage: kvellan6 [OPTION]... --levels LIST FILE\n"
                          "       kvellan6 [OPTION]... -LSxy -LExy FILE\n"
                          "       kvellan6 --list FILE\n",
                          0),
              0u);
    for (const char* part : {"--help",
                             "--version",
                             "--iwad FILE",
                             "--same-size",
                             "--every-texture",
                             "--same-look",
                             "--levels LIST",
                             "--seed HH:MM:SS.CC",
                             "MAP05-MAP12",
                             "E1M9-E2M1",
                             "all",
                             "-LSxy",
                             "-LExy",
                             "(1-9)",
                             "MAPnn",
                             "-o, --output=OUT",
                             "--levels all",
                             "chocolate-doom -iwad freedoom2.wad -file",
                             "--blend",
                             "--list FILE",
                             "Exit status",
                             "  2  "}) {
      EXPECT_NE(usage.find(part), std::string::npos) << part;
    }
    // It fits the 80 columns of any terminal.
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(line.size(), 79u) << line;
    }
    EXPECT_EQ(terminal, nullptr);
  }
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(files.opens, 0);
}

TEST_F(RunCommandTest, VersionOptionPrintsTheVersion) {
  EXPECT_EQ(Run({"--version"}), 0);
  EXPECT_EQ(output.str(), "kvellan6 1.06\n");
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(terminal, nullptr);
}

// One line on standard error names the word and points to the help; nothing
// is opened and no screen is drawn.
// What follows an item that --keep refuses: what it takes.
constexpr char kGroups[] =
    "; the groups are switches, big-doors, doors, key-doors, door-tracks, "
    "tech-walls, lights, steps, plain-walls, detail-walls, light-flats, "
    "top-flats, step-flats, ground-flats, hell-flats, plain-flats, or their "
    "numbers 1-16";

TEST_F(RunCommandTest, UsageErrorsEndWithStatusTwo) {
  const std::pair<Words, std::string> cases[] = {
      {{"--frob"}, "unknown option '--frob'"},
      {{"--frob=1", "-LS11", "-LE11", "x.wad"}, "unknown option '--frob'"},
      {{"-h", "--frob"}, "unknown option '--frob'"},
      {{"--HELP"}, "unknown option '--HELP'"},
      {{"--help=yes"}, "option '--help' takes no value"},
      {{"--version="}, "option '--version' takes no value"},
      {{"-o"}, "option '-o' needs a value"},
      {{"--output"}, "option '--output' needs a value"},
      {{"--outputs=x.wad"}, "unknown option '--outputs'"},
      {{"--iwad"}, "option '--iwad' needs a value"},
      {{"--same-size=yes", "-LS11"}, "option '--same-size' takes no value"},
      {{"--seed"}, "option '--seed' needs a value"},
      // Two digits each, within the ranges of a time of day.
      {{"--seed", "25:00:00.00", "-LS11", "-LE11", "x.wad"},
       "option '--seed' takes a time of day HH:MM:SS.CC, not '25:00:00.00'"},
      {{"--seed=12:60:00.00"},
       "option '--seed' takes a time of day HH:MM:SS.CC, not '12:60:00.00'"},
      {{"--seed=1:2:3.4"},
       "option '--seed' takes a time of day HH:MM:SS.CC, not '1:2:3.4'"},
      {{"--seed="}, "option '--seed' has an empty value"},
      {{"--seed", "ab:cd:ef.gh"},
       "option '--seed' takes a time of day HH:MM:SS.CC, not 'ab:cd:ef.gh'"},
      // An empty value, as an unset shell variable gives, names no file.
      {{"--output=", "-LS11", "-LE11", "x.wad"},
       "option '--output' has an empty value"},
      {{"-o", "", "-LS11", "-LE11", "x.wad"}, "option '-o' has an empty value"},
      {{"--iwad=", "-LS11", "-LE11", "x.wad"},
       "option '--iwad' has an empty value"},
      {{"--iwad", "", "-LS11", "-LE11", "x.wad"},
       "option '--iwad' has an empty value"},
      // A LIST that names no level, or --levels beside the switches or
      // with other words than FILE after the options.
      {{"--levels", "MAP00", "x.wad"},
       "option '--levels': 'MAP00' is no level (E1M1 to E9M9, MAP01 to "
       "MAP99)"},
      {{"--levels=MAP12-MAP05", "x.wad"},
       "option '--levels': 'MAP12-MAP05' runs backwards"},
      {{"--levels", "MAP01,,MAP02", "x.wad"},
       "option '--levels' has an empty item: 'MAP01,,MAP02'"},
      {{"--levels="}, "option '--levels' has an empty value"},
      {{"--levels"}, "option '--levels' needs a value"},
      {{"--levels", "MAP15", "-LS11", "-LE11", "x.wad"},
       "option '--levels' and the switch '-LS11' both choose the levels"},
      {{"--levels", "MAP15", "x.wad", "/le45"},
       "option '--levels' and the switch '/le45' both choose the levels"},
      {{"--levels", "MAP15"}, "missing FILE after the options"},
      {{"--levels", "MAP15", "--"}, "missing FILE after the options"},
      {{"--levels", "MAP15", "x.wad", "y.wad"}, "extra operand 'y.wad'"},
      // LIST cut by a blank, so that its rest reads as words of their own.
      {{"--levels", "E1M1", "E1M2", "freedoom1.wad"},
       "option '--levels': a blank stands inside LIST 'E1M1 E1M2'; join its "
       "items with commas, as --levels E1M1,E1M2"},
      {{"--levels", "e1m1,", "E1M2-E1M4", "e2m1", "x.wad"},
       "option '--levels': a blank stands inside LIST 'e1m1, E1M2-E1M4 "
       "e2m1'; join its items with commas, as --levels e1m1,E1M2-E1M4,e2m1"},
      {{"--levels=MAP01", ",MAP02"},
       "option '--levels': a blank stands inside LIST 'MAP01 ,MAP02'; join "
       "its items with commas, as --levels MAP01,MAP02"},
      // A group that --keep does not know, by name or number, or none.
      {{"--keep", "walls", "-LS11", "-LE11", "x.wad"},
       "option '--keep' names no group 'walls'" + std::string(kGroups)},
      {{"--keep=key-doors,17", "x.wad"},
       "option '--keep' names no group '17'" + std::string(kGroups)},
      {{"--keep", "4,", "x.wad"},
       "option '--keep' names no group ''" + std::string(kGroups)},
      {{"--keep="}, "option '--keep' has an empty value"},
      {{"--dry-run=yes"}, "option '--dry-run' takes no value"},
      {{"--report"}, "option '--report' needs a value"},
      {{"--report=", "x.wad"}, "option '--report' has an empty value"},
      // An option of one value given twice, whichever its names.
      {{"-o", "a.wad", "-o", "b.wad", "-LS11", "-LE11", "x.wad"},
       "option '-o' is given twice"},
      {{"--report=a.tsv", "--report", "b.tsv", "x.wad"},
       "option '--report' is given twice"},
      {{"--iwad", "a.wad", "--iwad=a.wad", "x.wad"},
       "option '--iwad' is given twice"},
      {{"--levels", "MAP01", "--levels", "MAP02", "x.wad"},
       "option '--levels' is given twice"},
      {{"--seed", "12:00:00.00", "--seed", "12:00:00.01", "x.wad"},
       "option '--seed' is given twice"},
      // A listing takes its FILE as its value, and nothing after it.
      {{"--list"}, "option '--list' needs a value"},
      {{"--list", "x.wad", "y.wad"}, "extra operand 'y.wad'"},
      {{"--list", "x.wad", "-LS11", "-LE11", "x.wad"}, "extra operand '-LS11'"},
      // A control byte in the word reaches the terminal escaped.
      {{"--\x1b[2J"}, "unknown option '--\\x1b[2J'"},
  };
  for (const auto& [arguments, message] : cases) {
    errors.str("");
    EXPECT_EQ(Run(arguments), 2) << message;
    EXPECT_EQ(errors.str(),
              "kvellan6: " + message + "; try 'kvellan6 --help'\n");
    EXPECT_EQ(terminal, nullptr);
  }
  EXPECT_EQ(output.str(), "");
  EXPECT_EQ(files.opens, 0);
}

TEST_F(RunCommandTest, WordsAfterTheOptionsRunAsTheCommandTail) {
  const std::string wad =
      testing::WadBuilder()
          .AddLevel("E1M1", {testing::Sidedef{0, 0, "STARTAN3"}})
          .Build();
  for (const Words& arguments : {Words{"-LS11", "-LE11", "GAME.WAD"},
                                 Words{"--", "-LS11", "-LE11", "GAME.WAD"},
                                 Words{"-LS11 -LE11", "GAME.WAD"}}) {
    files.files.Add("GAME.WAD", wad);
    errors.str("");
    EXPECT_EQ(Run(arguments), 0) << errors.str();
    EXPECT_NE(files.files.Contents("GAME.WAD"), wad);
    EXPECT_TRUE(IsSummaryOfOneLevel(errors.str())) << errors.str();
  }
}

// Every way of giving the output writes the PWAD there and leaves the WAD
// as it was; the words after it are the command tail as without it.
TEST_F(RunCommandTest, OutputOptionWritesThePwadWhereverItIsGiven) {
  const std::string wad =
      testing::WadBuilder()
          .AddLevel("E1M1", {testing::Sidedef{0, 0, "STARTAN3"}})
          .Build();
  files.files.Add("GAME.WAD", wad);
  files.files.SetReadOnly("GAME.WAD");
  const std::pair<Words, std::string> cases[] = {
      {{"-o", "out.wad", "-LS11", "-LE11", "GAME.WAD"}, "out.wad"},
      {{"--output", "out.wad", "-LS11", "-LE11", "GAME.WAD"}, "out.wad"},
      {{"--output=out.wad", "--", "-LS11", "-LE11", "GAME.WAD"}, "out.wad"},
      {{"-o", "-x.wad", "-LS11", "-LE11", "GAME.WAD"}, "-x.wad"},
      // Glued to the letter, as getopt takes it.
      {{"-oglued.wad", "-LS11", "-LE11", "GAME.WAD"}, "glued.wad"},
  };
  for (const auto& [arguments, output] : cases) {
    errors.str("");
    EXPECT_EQ(Run(arguments), 0) << errors.str();
    EXPECT_EQ(files.files.Contents(output).substr(0, 4), "PWAD") << output;
    EXPECT_EQ(files.files.Contents("GAME.WAD"), wad);
    EXPECT_TRUE(IsSummaryOfOneLevel(errors.str(), output)) << errors.str();
  }
}

// Given either way, the seed starts the draws where the clock would have
// stood: the run draws what a run started at that time of day draws, and
// says so. The clock is not read.
TEST_F(RunCommandTest, SeedStartsTheDrawsAtItsTimeOfDay) {
  const std::string wad =
      testing::WadBuilder()
          .AddLevel("E1M1", {testing::Sidedef{0, 0, "STARTAN3"},
                             testing::Sidedef{0, 0, "SW1BRN1"}})
          .AddLevel("E1M2", {testing::Sidedef{0, 0, "STARTAN3"},
                             testing::Sidedef{0, 0, "SW1BRN1"}})
          .Build();
  const auto randomized = [&](const Words& arguments) {
    files.files.Add("GAME.WAD", wad);
    errors.str("");
    EXPECT_EQ(Run(arguments), 0) << errors.str();
    return files.files.Contents("GAME.WAD");
  };
  clock.Set({21, 7, 30, 5});
  const std::string atTheClock = randomized({"-LS11", "-LE12", "GAME.WAD"});
  const auto seedSaid = [&] {
    const auto summary = testing::SummaryAtTheEndOf(errors.str());
    return summary ? summary->seed : "no summary in " + errors.str();
  };
  EXPECT_EQ(seedSaid(), "21:07:30.05");
  clock.Set({0, 0, 0, 0});
  for (const Words& arguments :
       {Words{"--seed", "21:07:30.05", "-LS11", "-LE12", "GAME.WAD"},
        Words{"--seed=21:07:30.05", "-LS11", "-LE12", "GAME.WAD"}}) {
    EXPECT_EQ(randomized(arguments), atTheClock) << arguments[0];
    EXPECT_EQ(seedSaid(), "21:07:30.05");
  }
  EXPECT_NE(randomized({"-LS11", "-LE12", "GAME.WAD"}), atTheClock);
}

// With --levels the one word after the options is the path, as typed.
TEST_F(RunCommandTest, LevelsOptionRewritesTheNamedLevelsOfThePath) {
  const std::string wad =
      testing::WadBuilder()
          .AddLevel("MAP01", {testing::Sidedef{0, 0, "STARTAN3"}})
          .AddLevel("MAP02", {testing::Sidedef{0, 0, "STARTAN3"}})
          .Build();
  const auto lumps = testing::ReadDirectoryOf(wad);
  const testing::BuiltLump map01 = lumps[3];
  const testing::BuiltLump map02 = lumps[14];
  ASSERT_EQ(map02.name, "SIDEDEFS");
  for (const Words& arguments : {Words{"--levels", "MAP02", " game.wad"},
                                 Words{"--levels=map02", "--", " game.wad"}}) {
    files.files.Add(" game.wad", wad);
    EXPECT_EQ(Run(arguments), 0) << errors.str();
    const std::string after = files.files.Contents(" game.wad");
    EXPECT_EQ(after.substr(map01.offset, map01.size),
              wad.substr(map01.offset, map01.size));
    EXPECT_NE(after.substr(map02.offset, map02.size),
              wad.substr(map02.offset, map02.size));
  }
  files.files.Add(" game.wad", wad);
  EXPECT_EQ(Run({"--levels", "MAP02", "-o", "out.wad", " game.wad"}), 0)
      << errors.str();
  EXPECT_EQ(files.files.Contents(" game.wad"), wad);
  const auto written =
      testing::ReadDirectoryOf(files.files.Contents("out.wad"));
  // The lump naming the PWAD's origin, then MAP02's map alone.
  ASSERT_EQ(written.size(), 12u);
  EXPECT_EQ(written[0].name, "KVELLAN6");
  EXPECT_EQ(written[1].name, "MAP02");
}

// The options reach the run: each stops it here with its own fault.
TEST_F(RunCommandTest, TextureOptionsReachTheRun) {
  files.files.Add("GAME.WAD",
                  testing::WadBuilder().AddLevel("MAP01", {}).Build());
  const std::pair<Words, std::string> cases[] = {
      {{"--iwad", "nosuch.wad", "-LS11", "-LE11", "GAME.WAD"},
       "IWAD NOT FOUND NOSUCH.WAD"},
      {{"--iwad=nosuch.wad", "-LS11", "-LE11", "GAME.WAD"},
       "IWAD NOT FOUND NOSUCH.WAD"},
      {{"--same-size", "-LS11", "-LE11", "GAME.WAD"},
       "SAME SIZE NEEDS A TEXTURE1 OR AN IWAD"},
  };
  for (const auto& [arguments, message] : cases) {
    EXPECT_EQ(Run(arguments), 1) << message;
    EXPECT_EQ(Line(11), message);
  }
}

TEST_F(RunCommandTest, NoArgumentsPointToTheHelp) {
  for (const Words& arguments : {Words{}, Words{"--"}}) {
    errors.str("");
    EXPECT_EQ(Run(arguments), 1);
    EXPECT_EQ(terminal->flushed->RowText(6).substr(28, 22),
              "World 0       World 0 ");
    EXPECT_EQ(Line(11), "INVALID LEVEL SPECIFIED");
    EXPECT_EQ(errors.str(),
              "kvellan6: INVALID LEVEL SPECIFIED\n"
              "kvellan6: expected -LSxy -LExy FILE in fixed columns, x the "
              "world 1-9 and y the level 1-9, or --levels LIST FILE; try "
              "'kvellan6 --help'\n");
  }
}

// A slip in the switches keeps the original's error line, and standard
// error names the slip, says what was expected and points to the help;
// nothing is opened.
TEST_F(RunCommandTest, SlipInTheSwitchesIsNamedOnStandardError) {
  const std::pair<Words, std::string> cases[] = {
      {{"-LS1", "-LE45", "freedoom2.wad"},
       "'-LS1' takes two digits, the world and the level"},
      {{"freedoom2.wad", "-LS11", "-LE45"},
       "'freedoom2.wad' stands in front of '-LS11': FILE comes last"},
      {{"-LS", "11", "-LE", "45", "x.wad"},
       "'-LS 11' holds a blank: the digits follow the letters"},
      {{"-v"}, "unknown option '-v'"},
      {{"-O", "x.wad"}, "unknown option '-O'"},
      {{"-o", "-LS11", "-LE11", "x.wad"},
       "-o took '-LS11' for OUT, the PWAD to write: OUT is missing"},
      {{"-LS21", "-LE11", "x.wad"},
       "'-LS21' comes after '-LE11' in play order"},
      {{"freedoom1.wad"},
       "'freedoom1.wad' stands alone, with no level chosen: kvellan6 "
       "--levels all freedoom1.wad changes every level of it"},
  };
  for (const auto& [arguments, slip] : cases) {
    errors.str("");
    EXPECT_EQ(Run(arguments), 1) << slip;
    EXPECT_EQ(Line(11), "INVALID LEVEL SPECIFIED") << slip;
    EXPECT_EQ(errors.str(),
              "kvellan6: INVALID LEVEL SPECIFIED\nkvellan6: " + slip +
                  "; expected -LSxy -LExy FILE in fixed columns, x the world "
                  "1-9 and y the level 1-9, or --levels LIST FILE; try "
                  "'kvellan6 --help'\n");
  }
  EXPECT_EQ(files.opens, 0);
}

// The levels of FILE on standard output, without a screen; FILE is only
// read, so a read-only one is listed and nothing is written.
TEST_F(RunCommandTest, ListPrintsTheLevelsOfTheWadAndRunsNothing) {
  const std::string wad = testing::WadBuilder()
                              .AddLevel("MAP02", {testing::Sidedef{}})
                              .AddLevel("MAP01", {testing::Sidedef{}})
                              .Build();
  files.files.Add("GAME.WAD", wad);
  files.files.SetReadOnly("GAME.WAD");
  for (const Words& arguments :
       {Words{"--list", "GAME.WAD"}, Words{"--list=GAME.WAD"},
        Words{"--list", "GAME.WAD", "--"}, Words{"-n", "--list", "GAME.WAD"}}) {
    output.str("");
    EXPECT_EQ(Run(arguments), 0) << errors.str();
    EXPECT_EQ(output.str(), "MAP01\tDOOM\t3\t-\nMAP02\tDOOM\t3\t-\n");
    EXPECT_EQ(terminal, nullptr);
  }
  EXPECT_EQ(errors.str(), "");
  EXPECT_EQ(files.files.Contents("GAME.WAD"), wad);
  EXPECT_EQ(files.files.writeCalls(), 0);
  EXPECT_EQ(files.files.openFiles(), 0);
}

// A FILE that cannot be listed says why, as a run's would; one without
// levels lists nothing and says so.
TEST_F(RunCommandTest, ListSaysWhyAFileCannotBeListed) {
  files.files.Add("notes.txt", "not a WAD");
  files.files.Add("EMPTY.WAD", testing::WadBuilder("PWAD").Build());
  const std::pair<Words, std::string> cases[] = {
      {{"--list", "nosuch.wad"}, "kvellan6: FILE NOT FOUND nosuch.wad\n"},
      {{"--list", "notes.txt"}, "kvellan6: NOT A WAD FILE: notes.txt\n"},
  };
  for (const auto& [arguments, message] : cases) {
    errors.str("");
    EXPECT_EQ(Run(arguments), 1) << message;
    EXPECT_EQ(errors.str(), message);
  }
  errors.str("");
  EXPECT_EQ(Run({"--list", "EMPTY.WAD"}), 0);
  EXPECT_EQ(errors.str(), "kvellan6: note: no level in EMPTY.WAD\n");
  EXPECT_EQ(output.str(), "");
  EXPECT_EQ(terminal, nullptr);
}

// A text that never reached standard output is no success.
TEST_F(RunCommandTest, TextThatCannotBeWrittenEndsWithStatusOne) {
  files.files.Add("GAME.WAD",
                  testing::WadBuilder().AddLevel("E1M1", {}).Build());
  for (const Words& arguments : {Words{"--help"}, Words{"--version"},
                                 Words{"/H"}, Words{"--list", "GAME.WAD"}}) {
    FullBuffer full;
    std::ostream out(&full);
    errors.str("");
    EXPECT_EQ(Run(arguments, out), 1) << arguments.front();
    EXPECT_EQ(errors.str(), "kvellan6: cannot write to standard output\n");
  }
}

}  // namespace
}  // namespace kv
