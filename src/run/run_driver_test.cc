// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/run_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "base/fault.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "support/program_runner.h"
#include "support/scripted_terminal.h"
#include "support/summary_line.h"
#include "support/wad_builder.h"
#include "textures/texture_list.h"

namespace kv {
namespace {

using testing::ScriptedTerminal;
using testing::Sidedef;
using testing::WadBuilder;

constexpr char kWadPath[] = "GAME.WAD";
// The seed a run says last, with the clock at 12:00:00.50 as it started.
constexpr char kSeedText[] = "12:00:00.50";

// Whether errors is before, then the summary of a run in place that
// rewrote levels, whatever it counted, and names the clock's seed.
::testing::AssertionResult SummaryFollows(const std::string& errors,
                                          const std::string& before = "") {
  if (!errors.starts_with(before)) {
    return ::testing::AssertionFailure() << "no " << before << "in " << errors;
  }
  const auto summary = testing::SummaryAtTheEndOf(errors.substr(before.size()));
  if (!summary || summary->dryRun || !summary->output.empty() ||
      summary->seed != kSeedText ||
      errors.find('\n', before.size()) != errors.size() - 1) {
    return ::testing::AssertionFailure()
           << "no summary after " << before << "in " << errors;
  }
  return ::testing::AssertionSuccess();
}

using testing::LineOf;
using testing::StatusWatchingTerminal;

// One run of the program against files, a clock and a terminal in memory.
class RunDriverTest : public ::testing::Test {
 protected:
  int Run(const std::string& commandTail, const Options& options = {}) {
    return runner.Run(commandTail, options).status;
  }
  // Cells 23 onwards of a row of the screen as it was when the run waited.
  std::string Line(int row) const { return LineOf(*terminal->flushed, row); }

  MemoryFileSystem files;
  testing::ProgramRunner runner{files};
  std::ostringstream& help = runner.output;
  std::ostringstream& errors = runner.errors;
  FixedClock& clock = runner.clock;
  std::unique_ptr<StatusWatchingTerminal>& terminal = runner.terminal;
  int& emptyPollsBeforeKey = runner.emptyPollsBeforeKey;
};

// The run driver knows nothing of help texts: what the shell hands over is
// sorted out before it, and a tail of "/H" that reaches it is an ordinary
// start.
TEST_F(RunDriverTest, HelpSwitchesAndNoTailAreRunsOfInvalidLevels) {
  for (const char* commandTail : {"/H", "/H ", "/HELP", "-H", ""}) {
    EXPECT_EQ(Run(commandTail), 1) << commandTail;
    EXPECT_EQ(help.str(), "");
    EXPECT_EQ(Line(10), "PRESS ANY KEY TO EXIT") << commandTail;
    EXPECT_EQ(Line(11), "INVALID LEVEL SPECIFIED") << commandTail;
    EXPECT_EQ(terminal->flushed->RowText(6).substr(28, 22),
              "World 0       World 0 ");
    EXPECT_EQ(terminal->clears, 1);
  }
  // Each followed by what was expected: -H reads as an option the tool
  // lacks.
  const std::string expected =
      "expected -LSxy -LExy FILE in fixed columns, x the world 1-9 and y the "
      "level 1-9, or --levels LIST FILE; try 'kvellan6 --help'\n";
  const std::string invalid = "kvellan6: INVALID LEVEL SPECIFIED\n";
  EXPECT_EQ(errors.str(), invalid + "kvellan6: " + expected + invalid +
                              "kvellan6: " + expected + invalid +
                              "kvellan6: " + expected + invalid +
                              "kvellan6: unknown option '-H'; " + expected +
                              invalid + "kvellan6: " + expected);
}

TEST_F(RunDriverTest, MissingWadIsFileNotFoundWithTheShownPath) {
  EXPECT_EQ(Run("-LS11 -LE21 nosuch.wad"), 1);
  EXPECT_EQ(Line(9), ": NOSUCH.WAD");
  EXPECT_EQ(Line(10), "PRESS ANY KEY TO EXIT");
  EXPECT_EQ(Line(11), "FILE NOT FOUND NOSUCH.WAD");
  // Standard error names the file that was meant: the path as typed.
  EXPECT_EQ(errors.str(), "kvellan6: FILE NOT FOUND nosuch.wad\n");
}

TEST_F(RunDriverTest, StandardErrorGivesTheWholePathAsTypedControlsEscaped) {
  const std::string path =
      "wads/a-long-directory-name/\x1b[2J\xc3\xa9t\xe9.wad";
  EXPECT_EQ(Run("-LS11 -LE21 " + path), 1);
  EXPECT_EQ(Line(11), "FILE NOT FOUND WADS/A-LONG-DIRECTORY-NAME/\x1b[2");
  // The UTF-8 é stays; the escape byte and the Latin-1 é, no UTF-8, are
  // escaped.
  EXPECT_EQ(errors.str(),
            "kvellan6: FILE NOT FOUND wads/a-long-directory-name/\\x1b[2J\xc3"
            "\xa9t\\xe9.wad\n");
}

// The screen keeps the original's message; standard error adds why a file
// that is there will not open.
TEST_F(RunDriverTest, FileNotFoundForEveryReasonTheFileWillNotOpen) {
  files.AddDirectory("wads");
  EXPECT_EQ(Run("-LS11 -LE21 wads"), 1);
  EXPECT_EQ(Line(11), "FILE NOT FOUND WADS");
  EXPECT_EQ(errors.str(), "kvellan6: FILE NOT FOUND wads: Is a directory\n");
  errors.str("");
  EXPECT_EQ(Run("-LS11 -LE21"), 1);
  EXPECT_EQ(Line(11), "FILE NOT FOUND");
  EXPECT_EQ(errors.str(), "kvellan6: FILE NOT FOUND \n");
}

TEST_F(RunDriverTest, PathIsOpenedAsTypedNotAsShown) {
  files.Add("Doom.wad", testing::WadBuilder().Build());
  EXPECT_EQ(Run("-LS11 -LE11 DOOM.WAD"), 1);
  EXPECT_EQ(Line(11), "FILE NOT FOUND DOOM.WAD");
}

// Linux names may hold any byte but NUL and "/": a carriage return or a
// trailing blank is part of the name typed, and never opens another file.
TEST_F(RunDriverTest, OpensExactlyThePathTyped) {
  const std::string wad =
      WadBuilder().AddLevel("E1M1", {Sidedef{0, 0, "STARTAN3"}}).Build();
  for (const std::string typed : {"v.wad\rold", "trail.wad "}) {
    const std::string other = typed.substr(0, typed.find_first_of("\r "));
    files.Add(typed, wad);
    files.Add(other, wad);
    EXPECT_EQ(Run("-LS11 -LE11 " + typed), 0) << errors.str();
    EXPECT_NE(files.Contents(typed), wad) << typed;
    EXPECT_EQ(files.Contents(other), wad) << typed;
  }
  // The screen shows the carriage return as the byte it is, which the
  // terminal draws as its code page 437 glyph.
  Run("-LS11 -LE11 v.wad\rold");
  EXPECT_EQ(Line(9), ": V.WAD\rOLD");

  files.Add("lone.wad", wad);
  EXPECT_EQ(Run("-LS11 -LE11 lone.wad "), 1);
  EXPECT_EQ(Line(11), "FILE NOT FOUND LONE.WAD");
  EXPECT_EQ(files.Contents("lone.wad"), wad);
}

TEST_F(RunDriverTest, PathGluedToTheEndSwitchIsRefused) {
  const std::string wad =
      WadBuilder().AddLevel("E1M1", {Sidedef{0, 0, "STARTAN3"}}).Build();
  files.Add("ok.wad", wad);
  EXPECT_EQ(Run("-LS11 -LE11Xok.wad"), 1);
  EXPECT_EQ(Line(11), "INVALID LEVEL SPECIFIED");
  EXPECT_EQ(files.Contents("ok.wad"), wad);
  EXPECT_EQ(files.writeCalls(), 0);
  // The columns the original never looked at still take anything.
  EXPECT_EQ(Run("/LS11 /LE11 ok.wad"), 0) << errors.str();
}

// The prompt is shown before the first poll; between two polls that find no
// key the run sleeps, for a while, rather than polling again at once; the
// key ends the prompt, and the screen is cleared after it.
TEST_F(RunDriverTest, ExitPromptWaitsForAKeyWithoutSpinning) {
  using Call = testing::ScriptedTerminal::Call;
  emptyPollsBeforeKey = 3;
  Run("-LS11 -LE21 nosuch.wad");
  const std::vector<Call>& calls = terminal->calls;
  const auto isPoll = [](const Call& call) { return call.kind == Call::kPoll; };
  const auto firstPoll = std::find_if(calls.begin(), calls.end(), isPoll);
  ASSERT_NE(firstPoll, calls.end());
  const auto lastPoll = std::find_if(calls.rbegin(), calls.rend(), isPoll);
  EXPECT_TRUE(std::any_of(calls.begin(), firstPoll, [](const Call& call) {
    return call.kind == Call::kFlush;
  }));
  for (auto call = firstPoll; call != lastPoll.base(); ++call) {
    if (call->kind == Call::kPoll && call + 1 != lastPoll.base()) {
      EXPECT_EQ(call[1].kind, Call::kWait)
          << "the poll at call " << call - firstPoll << " of the prompt";
    }
    if (call->kind == Call::kWait) {
      EXPECT_GT(call->timeout.count(), 0)
          << "the wait at call " << call - firstPoll << " of the prompt";
      EXPECT_EQ(call[1].kind, Call::kPoll)
          << "the wait at call " << call - firstPoll << " of the prompt";
    }
  }
  EXPECT_EQ(terminal->polls, emptyPollsBeforeKey + 1)
      << "the run polled on after the key";
  EXPECT_TRUE(std::any_of(lastPoll.base(), calls.end(), [](const Call& call) {
    return call.kind == Call::kClear;
  }));
}

// A side of two names of two groups, so that a level of it stays as it was
// only where both are drawn for themselves, about one level in 1,200.
const Sidedef kTwoNames{0, 0, "STARTAN3", "BROWN1"};

// Nine levels of three sides each.
std::string OneEpisodeWad(const Sidedef& side = {0, 0, "STARTAN3"}) {
  WadBuilder builder;
  for (int level = 1; level <= 9; ++level) {
    builder.AddLevel("E1M" + std::to_string(level),
                     std::vector<Sidedef>(3, side));
  }
  return builder.Build();
}

// The level numbers that the progress texts showed, in order, once each.
std::vector<int> LevelsShown(const std::vector<std::string>& statusTexts) {
  std::vector<int> levels;
  for (const std::string& text : statusTexts) {
    if (text.rfind("LEVEL", 0) != 0) continue;
    const int level = std::stoi(text.substr(5));
    if (levels.empty() || levels.back() != level) levels.push_back(level);
  }
  return levels;
}

// Every chosen level is found, checked and then rewritten, from the first in
// play order to the last, and the run ends at the prompt with the WAD
// released.
TEST_F(RunDriverTest, RewritesTheChosenLevelsInPlayOrder) {
  const std::string wad = OneEpisodeWad(kTwoNames);
  files.Add(kWadPath, wad);
  EXPECT_EQ(Run("-LS12 -LE18 GAME.WAD"), 0);
  ASSERT_GE(terminal->statusTexts.size(), 3u);
  EXPECT_EQ(terminal->statusTexts[0], "INITIALIZE");
  EXPECT_EQ(terminal->statusTexts[1], "FOUND  9  LEVELS");
  EXPECT_EQ(terminal->statusTexts.back(), "PRESS ANY KEY TO EXIT");
  EXPECT_EQ(LevelsShown(terminal->statusTexts),
            (std::vector<int>{2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Line(11), "");
  EXPECT_TRUE(SummaryFollows(errors.str()));
  EXPECT_EQ(files.openFiles(), 0);

  const std::string after = files.Contents(kWadPath);
  ASSERT_EQ(after.size(), wad.size());
  std::vector<std::size_t> changedLevels;
  const auto lumps = testing::ReadDirectoryOf(wad);
  for (std::size_t i = 0, level = 0; i < lumps.size(); ++i) {
    if (lumps[i].name != "SIDEDEFS") continue;
    ++level;
    const std::size_t offset = lumps[i].offset;
    if (after.compare(offset, lumps[i].size, wad, offset, lumps[i].size) != 0) {
      changedLevels.push_back(level);
    }
    // The walk passes over the record after one with a texture.
    EXPECT_EQ(after.substr(offset + 30, 30), wad.substr(offset + 30, 30));
  }
  EXPECT_EQ(changedLevels, (std::vector<std::size_t>{2, 3, 4, 5, 6, 7, 8}));
}

std::string MapWad(int maps) {
  WadBuilder builder;
  for (int n = 1; n <= maps; ++n) {
    builder.AddLevel((n < 10 ? "MAP0" : "MAP") + std::to_string(n),
                     {kTwoNames});
  }
  return builder.Build();
}

// World 4 of a WAD of MAPxx levels is MAP28 to MAP36: DOOM II's last five
// maps are levels 1 to 5 of it.
TEST_F(RunDriverTest, RewritesTheMapsOfWorldFour) {
  const std::string wad = MapWad(32);
  files.Add(kWadPath, wad);
  EXPECT_EQ(Run("-LS41 -LE45 GAME.WAD"), 0) << errors.str();
  EXPECT_EQ(terminal->flushed->RowText(6).substr(28, 22),
            "World 4       World 4 ");
  EXPECT_EQ(LevelsShown(terminal->statusTexts),
            (std::vector<int>{28, 29, 30, 31, 32}));
  const std::string after = files.Contents(kWadPath);
  std::vector<std::size_t> changedLevels;
  std::size_t level = 0;
  for (const auto& lump : testing::ReadDirectoryOf(wad)) {
    if (lump.name != "SIDEDEFS") continue;
    ++level;
    if (after.compare(lump.offset, lump.size, wad, lump.offset, lump.size)) {
      changedLevels.push_back(level);
    }
  }
  EXPECT_EQ(changedLevels, (std::vector<std::size_t>{28, 29, 30, 31, 32}));
}

// The markers of the levels whose SIDEDEFS holds other bytes after the run,
// in the order the WAD stores them.
std::vector<std::string> ChangedLevels(const std::string& before,
                                       const std::string& after) {
  std::vector<std::string> changed;
  std::string marker;
  for (const auto& lump : testing::ReadDirectoryOf(before)) {
    if (lump.name.size() <= 5 && (lump.name[0] == 'E' || lump.name[0] == 'M')) {
      marker = lump.name;
    }
    if (lump.name == "SIDEDEFS" &&
        after.compare(lump.offset, lump.size, before, lump.offset, lump.size)) {
      changed.push_back(marker);
    }
  }
  return changed;
}

std::string EpisodeName(int world, int level) {
  return "E" + std::to_string(world) + "M" + std::to_string(level);
}

std::string MapName(int n) {
  std::string name = "MAP??";
  name[3] = static_cast<char>('0' + n / 10);
  name[4] = static_cast<char>('0' + n % 10);
  return name;
}

std::string TwoEpisodeWad() {
  WadBuilder builder;
  for (int world = 1; world <= 2; ++world) {
    for (int level = 1; level <= 9; ++level) {
      builder.AddLevel(EpisodeName(world, level), {kTwoNames});
    }
  }
  return builder.Build();
}

std::string BothKindsWad() {
  return WadBuilder()
      .AddLevel("MAP02", {kTwoNames})
      .AddLevel("E1M1", {kTwoNames})
      .AddLevel("MAP01", {kTwoNames})
      .Build();
}

struct ChosenLevelsCase {
  // The --levels LIST, or none for the switches of the command tail.
  std::optional<std::string> levels;
  std::string commandTail;
  std::string wad;
  std::vector<std::string> rewritten;
  // The START/END table at the end: its World and Level rows.
  std::string worlds;
  std::string levelDigits;
};

void PrintTo(const ChosenLevelsCase& c, std::ostream* os) {
  *os << '"' << c.levels.value_or("") << ' ' << c.commandTail << '"';
}

class ChosenLevelsTest
    : public RunDriverTest,
      public ::testing::WithParamInterface<ChosenLevelsCase> {};

std::vector<std::string> Maps(int first, int last) {
  std::vector<std::string> names;
  for (int n = first; n <= last; ++n) {
    names.push_back(MapName(n));
  }
  return names;
}

std::vector<std::string> Episodes(int worlds) {
  std::vector<std::string> names;
  for (int world = 1; world <= worlds; ++world) {
    for (int level = 1; level <= 9; ++level) {
      names.push_back(EpisodeName(world, level));
    }
  }
  return names;
}

// Exactly the chosen levels are rewritten, each once, in play order: the
// progress texts count them so, and the table shows the first and the last.
TEST_P(ChosenLevelsTest, RewritesExactlyTheChosenLevels) {
  const ChosenLevelsCase& c = GetParam();
  files.Add(kWadPath, c.wad);
  Options options;
  options.levels = c.levels;
  EXPECT_EQ(Run(c.commandTail, options), 0) << errors.str();
  EXPECT_EQ(ChangedLevels(c.wad, files.Contents(kWadPath)), c.rewritten);
  // The order a run takes them in: ExMy first, then MAPnn.
  std::vector<std::pair<bool, int>> order;
  for (const std::string& name : c.rewritten) {
    order.emplace_back(name[0] == 'M',
                       name[0] == 'M' ? std::stoi(name.substr(3))
                                      : 9 * (name[1] - '1') + (name[3] - '0'));
  }
  std::sort(order.begin(), order.end());
  std::vector<int> numbers;
  for (const auto& [isMap, number] : order) numbers.push_back(number);
  EXPECT_EQ(LevelsShown(terminal->statusTexts), numbers);
  EXPECT_EQ(terminal->flushed->RowText(6).substr(28, 22), c.worlds);
  EXPECT_EQ(terminal->flushed->RowText(7).substr(28, 22), c.levelDigits);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ChosenLevelsTest,
    ::testing::Values(
        // A range of the switches may enter the next world at a lower level
        // digit.
        ChosenLevelsCase{std::nullopt,
                         "-LS19 -LE21 GAME.WAD",
                         TwoEpisodeWad(),
                         {"E1M9", "E2M1"},
                         "World 1       World 2 ",
                         "Level 9       Level 1 "},
        ChosenLevelsCase{std::nullopt, "-LS15 -LE23 GAME.WAD", MapWad(32),
                         Maps(5, 12), "World 1       World 2 ",
                         "Level 5       Level 3 "},
        ChosenLevelsCase{std::nullopt,
                         "-LS28 -LE28 GAME.WAD",
                         TwoEpisodeWad(),
                         {"E2M8"},
                         "World 2       World 2 ",
                         "Level 8       Level 8 "},
        // Levels by name: the path is the word after the options.
        ChosenLevelsCase{"MAP15",
                         "GAME.WAD",
                         MapWad(32),
                         {"MAP15"},
                         "World 2       World 2 ",
                         "Level 6       Level 6 "},
        ChosenLevelsCase{"e2m3",
                         "GAME.WAD",
                         TwoEpisodeWad(),
                         {"E2M3"},
                         "World 2       World 2 ",
                         "Level 3       Level 3 "},
        ChosenLevelsCase{"MAP05-MAP12", "GAME.WAD", MapWad(32), Maps(5, 12),
                         "World 1       World 2 ", "Level 5       Level 3 "},
        ChosenLevelsCase{"E1M9-E2M1",
                         "GAME.WAD",
                         TwoEpisodeWad(),
                         {"E1M9", "E2M1"},
                         "World 1       World 2 ",
                         "Level 9       Level 1 "},
        ChosenLevelsCase{"MAP12,MAP03,MAP02-MAP04,map03",
                         "GAME.WAD",
                         MapWad(32),
                         {"MAP02", "MAP03", "MAP04", "MAP12"},
                         "World 1       World 2 ",
                         "Level 2       Level 3 "},
        ChosenLevelsCase{"MAP82-MAP99", "GAME.WAD", MapWad(99), Maps(82, 99),
                         "World10       World11 ", "Level 1       Level 9 "},
        // Every level the WAD holds.
        ChosenLevelsCase{"all", "GAME.WAD", TwoEpisodeWad(), Episodes(2),
                         "World 1       World 2 ", "Level 1       Level 9 "},
        ChosenLevelsCase{"ALL", "GAME.WAD", MapWad(32), Maps(1, 32),
                         "World 1       World 4 ", "Level 1       Level 5 "},
        ChosenLevelsCase{"all,MAP05", "GAME.WAD", MapWad(9), Maps(1, 9),
                         "World 1       World 1 ", "Level 1       Level 9 "},
        // Of both kinds, the ExMy levels come first.
        ChosenLevelsCase{"MAP02,E1M1",
                         "GAME.WAD",
                         BothKindsWad(),
                         {"MAP02", "E1M1"},
                         "World 1       World 1 ",
                         "Level 1       Level 2 "}));

WadBuilder& AddUdmfLevel(WadBuilder& builder, std::string_view marker) {
  return builder.AddLump(marker, "")
      .AddLump("TEXTMAP", "namespace = \"doom\";\n")
      .AddLump("ENDMAP", "");
}

// Every named level is found before the first is rewritten: a WAD that
// lacks one, or holds it in UDMF form, is left as it was.
TEST_F(RunDriverTest, NamedLevelsAreAllFoundBeforeAnyIsWritten) {
  WadBuilder udmfOnly;
  AddUdmfLevel(udmfOnly, "MAP01");
  WadBuilder udmfAmong;
  AddUdmfLevel(udmfAmong.AddLevel("MAP01", {Sidedef{0, 0, "STARTAN3"}}),
               "MAP02");
  const struct {
    const char* levels;
    std::string wad;
    const char* message;
  } cases[] = {
      {"MAP15", TwoEpisodeWad(), "NO LEVEL MAP15 IN WAD"},
      {"E1M1,E3M1", TwoEpisodeWad(), "NO LEVEL E3M1 IN WAD"},
      {"MAP99", MapWad(32), "NO LEVEL MAP99 IN WAD"},
      {"MAP02", udmfAmong.Build(), "LEVEL MAP02 IS IN UDMF FORMAT"},
      {"all,MAP02", udmfAmong.Build(), "LEVEL MAP02 IS IN UDMF FORMAT"},
      {"all", udmfOnly.Build(), "LEVEL MAP01 IS IN UDMF FORMAT"},
      {"all", WadBuilder("PWAD").AddLump("TEXTURE1", "").Build(),
       "NO LEVELS IN WAD"},
  };
  for (const auto& c : cases) {
    files.Add(kWadPath, c.wad);
    errors.str("");
    Options options;
    options.levels = c.levels;
    EXPECT_EQ(Run(kWadPath, options), 1) << c.levels;
    EXPECT_EQ(Line(11), c.message) << c.levels;
    EXPECT_EQ(errors.str(),
              std::string("kvellan6: ").append(c.message).append("\n"));
    EXPECT_EQ(files.Contents(kWadPath), c.wad) << c.levels;
  }
  EXPECT_EQ(files.writeCalls(), 0);
}

TEST_F(RunDriverTest, AllLeavesAUdmfLevelAsItIsAndSaysSo) {
  WadBuilder builder;
  builder.AddLevel("MAP01", {Sidedef{0, 0, "STARTAN3"}});
  AddUdmfLevel(builder, "MAP02");
  AddUdmfLevel(builder, "MAP04");
  builder.AddLevel("MAP03", {Sidedef{0, 0, "STARTAN3"}});
  const std::string wad = builder.Build();
  files.Add(kWadPath, wad);
  Options options;
  options.levels = "all";
  EXPECT_EQ(Run(kWadPath, options), 0) << errors.str();
  EXPECT_EQ(ChangedLevels(wad, files.Contents(kWadPath)),
            (std::vector<std::string>{"MAP01", "MAP03"}));
  EXPECT_EQ(
      errors.str().rfind(
          "kvellan6: note: UDMF levels left as they are: MAP02, MAP04\n", 0),
      0u)
      << errors.str();
  EXPECT_EQ(Line(11), "");
}

// The levels of --levels all are known only once the directory is read:
// until then the table shows blanks, and a named level shows at once.
TEST_F(RunDriverTest, TableShowsTheNamedLevelsBeforeTheWadIsRead) {
  const std::pair<const char*, const char*> cases[] = {
      {"all", "World         World   "},
      {"MAP15,E1M1", "World 1       World 2 "},
  };
  for (const auto& [levels, worlds] : cases) {
    Options options;
    options.levels = levels;
    EXPECT_EQ(Run("nosuch.wad", options), 1);
    EXPECT_EQ(Line(11), "FILE NOT FOUND NOSUCH.WAD");
    EXPECT_EQ(terminal->flushed->RowText(6).substr(28, 22), worlds) << levels;
  }
}

// A run of the new options says on the screen what it does, from the
// first drawing on, a slip included: the levels as named, and where the
// changes go. One of the switches alone keeps the original's screen.
TEST_F(RunDriverTest, ScreenSaysWhatARunOfTheNewOptionsDoes) {
  files.Add(kWadPath, OneEpisodeWad());
  Options levels;
  levels.levels = "e1m1,E1M3-E1M5,e1m9";
  Options output;
  output.output = "random.wad";
  Options dryRun = levels;
  dryRun.dryRun = true;
  dryRun.output = "random.wad";
  Options dryRunReport = output;
  dryRunReport.dryRun = true;
  dryRunReport.report = "changes.tsv";
  const struct {
    const char* what;
    const char* commandTail;
    Options options;
    const char* levelsRow;
    const char* outputRow;
  } cases[] = {
      {"the switches", "-LS11 -LE19 GAME.WAD", {}, "", ""},
      {"a slip in the switches", "-LS1 -LE19 GAME.WAD", output, "",
       "Output:   RANDOM.WAD"},
      {"levels named", "GAME.WAD", levels, "Levels:   E1M1,E1M3-E1M5,E1M9", ""},
      {"a PWAD", "-LS11 -LE19 GAME.WAD", output, "", "Output:   RANDOM.WAD"},
      {"a dry run", "GAME.WAD", dryRun, "Levels:   E1M1,E1M3-E1M5,E1M9",
       "Output:   DRY RUN: NOTHING IS WRITTEN"},
      {"a dry run with a report", "-LS11 -LE19 GAME.WAD", dryRunReport, "",
       "Output:   DRY RUN: ONLY THE REPORT IS WRITTEN"},
  };
  for (const auto& c : cases) {
    Run(c.commandTail, c.options);
    auto rowFrom15 = [this](int row) {
      std::string text = terminal->flushed->RowText(row).substr(14, 53);
      return text.erase(text.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(rowFrom15(8), c.levelsRow) << c.what;
    EXPECT_EQ(rowFrom15(12), c.outputRow) << c.what;
  }
}

// With --levels there are no fixed columns: the path is the whole word.
TEST_F(RunDriverTest, PathAfterLevelsIsOpenedAsTyped) {
  const std::string wad = MapWad(1);
  for (const std::string path :
       {" lead.wad", "-LS11 -LE11 x.wad", "trail.wad "}) {
    files.Add(path, wad);
    Options options;
    options.levels = "MAP01";
    EXPECT_EQ(Run(path, options), 0) << path << ": " << errors.str();
    EXPECT_NE(files.Contents(path), wad) << path;
  }
  EXPECT_EQ(Line(9), ": TRAIL.WAD");
}

TEST_F(RunDriverTest, StartAfterTheEndIsStillRefused) {
  const std::string wad = TwoEpisodeWad();
  files.Add(kWadPath, wad);
  EXPECT_EQ(Run("-LS21 -LE11 GAME.WAD"), 1);
  EXPECT_EQ(Line(11), "INVALID LEVEL SPECIFIED");
  EXPECT_EQ(files.Contents(kWadPath), wad);
}

struct StoppedRun {
  const char* what;
  std::string commandTail;
  std::string wad;
  std::string message;
  // What standard error says, where it says more than the screen.
  std::string report = {};
};

// The WAD with its last SIDEDEFS entry set to the given size, and to the
// given position if one is given.
std::string WithSidedefsAt(std::string wad,
                           std::optional<std::uint32_t> filepos,
                           std::uint32_t size) {
  for (std::size_t at = wad.size() - 16;; at -= 16) {
    if (wad.compare(at + 8, 8, "SIDEDEFS") == 0) {
      if (filepos) wad.replace(at, 4, testing::LittleEndian32(*filepos));
      wad.replace(at + 4, 4, testing::LittleEndian32(size));
      return wad;
    }
  }
}

std::uint32_t DirectoryOffsetOf(const std::string& wad) {
  std::uint32_t offset = 0;
  for (int i = 11; i >= 8; --i) {
    offset = offset << 8 | static_cast<unsigned char>(wad[i]);
  }
  return offset;
}

std::vector<StoppedRun> StoppedRuns() {
  const std::string wad = OneEpisodeWad();
  const std::string directoryOutside =
      wad.substr(0, 8) +
      testing::LittleEndian32(static_cast<std::uint32_t>(wad.size() - 15)) +
      wad.substr(12);
  return {
      {"a level past the WAD's last", "-LS11 -LE21 GAME.WAD", wad,
       "NO LEVEL E2M1 IN WAD"},
      {"a map past the WAD's last", "-LS11 -LE15 GAME.WAD", MapWad(4),
       "NO LEVEL MAP05 IN WAD"},
      {"a level of the fifth world", "-LS51 -LE51 GAME.WAD", wad,
       "NO LEVEL E5M1 IN WAD"},
      {"a map past DOOM II's last", "-LS41 -LE46 GAME.WAD", MapWad(32),
       "NO LEVEL MAP33 IN WAD"},
      {"a map in UDMF form", "-LS11 -LE11 GAME.WAD",
       WadBuilder()
           .AddLump("MAP01", "")
           .AddLump("TEXTMAP", "namespace = \"doom\";\n")
           .AddLump("ENDMAP", "")
           .Build(),
       "LEVEL MAP01 IS IN UDMF FORMAT"},
      {"a lump past the end", "-LS11 -LE19 GAME.WAD",
       WithSidedefsAt(wad, std::nullopt, 1u << 20), "WAD FILE IS DAMAGED"},
      {"a lump over the header", "-LS11 -LE19 GAME.WAD",
       WithSidedefsAt(wad, 0, 60), "WAD FILE IS DAMAGED"},
      {"a lump over the directory", "-LS11 -LE19 GAME.WAD",
       WithSidedefsAt(wad, DirectoryOffsetOf(wad) + 16, 60),
       "WAD FILE IS DAMAGED"},
      {"an empty file", "-LS11 -LE11 GAME.WAD", "", "NOT A WAD FILE",
       "NOT A WAD FILE: GAME.WAD"},
      {"a bad kind", "-LS11 -LE11 GAME.WAD", "ZWAD" + wad.substr(4),
       "NOT A WAD FILE", "NOT A WAD FILE: GAME.WAD"},
      {"a directory outside the file", "-LS11 -LE11 GAME.WAD", directoryOutside,
       "NOT A WAD FILE", "NOT A WAD FILE: GAME.WAD"},
      {"a truncated directory", "-LS11 -LE11 GAME.WAD",
       wad.substr(0, wad.size() - 8), "NOT A WAD FILE",
       "NOT A WAD FILE: GAME.WAD"},
  };
}

// Every check comes before the first write: a run that stops leaves the file
// byte for byte as it was.
TEST_F(RunDriverTest, StopsWithTheWadsFaultAndWritesNothing) {
  for (const StoppedRun& c : StoppedRuns()) {
    files.Add(kWadPath, c.wad);
    errors.str("");
    EXPECT_EQ(Run(c.commandTail), 1) << c.what;
    EXPECT_EQ(Line(11), c.message) << c.what;
    EXPECT_EQ(Line(10), "PRESS ANY KEY TO EXIT") << c.what;
    EXPECT_EQ(errors.str(),
              "kvellan6: " + (c.report.empty() ? c.message : c.report) + "\n")
        << c.what;
    EXPECT_EQ(files.Contents(kWadPath), c.wad) << c.what;
    EXPECT_EQ(files.openFiles(), 0) << c.what;
  }
  EXPECT_EQ(files.writeCalls(), 0);
}

// The screen shows the message alone; standard error adds the system's
// reason.
TEST_F(RunDriverTest, ReadOnlyWadCannotBeOpenedForWriting) {
  const std::string wad = OneEpisodeWad();
  files.Add(kWadPath, wad);
  files.SetReadOnly(kWadPath);
  EXPECT_EQ(Run("-LS11 -LE19 GAME.WAD"), 1);
  EXPECT_EQ(Line(11), "CANNOT OPEN WAD FOR WRITING");
  EXPECT_EQ(errors.str(),
            "kvellan6: CANNOT OPEN WAD FOR WRITING: cannot open GAME.WAD: "
            "Permission denied\n");
  EXPECT_EQ(terminal->statusTexts,
            (std::vector<std::string>{"INITIALIZE", "PRESS ANY KEY TO EXIT"}));
  EXPECT_EQ(files.Contents(kWadPath), wad);
  EXPECT_EQ(files.openFiles(), 0);
}

// Where standard output is no terminal, only the screen at the end is
// printed, and the progress display paints only what it shows: the screen
// is the one a terminal that shows every change is left with, at the end of
// a run and wherever a failing read or write stops it, between the levels
// or in the middle of a lump of two windows.
TEST_F(RunDriverTest, AScreenShownAtTheEndIsTheOneEveryChangeLeaves) {
  WadBuilder builder;
  for (int level = 1; level <= 3; ++level) {
    std::vector<Sidedef> sides(level == 2 ? 9000 : 30 * level);
    for (std::size_t i = 0; i < sides.size(); i += 3) sides[i].upper = "BROWN1";
    builder.AddLevel("E1M" + std::to_string(level), sides);
  }
  const std::string wad = builder.Build();
  const auto screenOf = [&](bool showsEveryChange, int reads, int writes) {
    MemoryFileSystem ownFiles;
    ownFiles.Add(kWadPath, wad);
    ownFiles.FailReadsAfter(reads);
    ownFiles.FailWritesAfter(writes);
    testing::ProgramRunner ownRunner(ownFiles);
    ScriptedTerminal shown;
    shown.showsEveryChange = showsEveryChange;
    ownRunner.openTerminal = [&shown] { return shown.Lend(); };
    const int status = ownRunner.Run("-LS11 -LE13 GAME.WAD").status;
    return std::pair(status, *shown.flushed);
  };
  int faults = 0;
  for (int reads = 1; reads <= 9; ++reads) {
    for (int writes = -1; writes <= 4; ++writes) {
      const auto [status, everyChange] = screenOf(true, reads, writes);
      const auto [atTheEnd, atTheEndScreen] = screenOf(false, reads, writes);
      faults += status != 0;
      ASSERT_EQ(atTheEnd, status);
      for (int row = 1; row <= TextConsole::kRows; ++row) {
        for (int column = 1; column <= TextConsole::kColumns; ++column) {
          ASSERT_EQ(atTheEndScreen.At(row, column), everyChange.At(row, column))
              << "row " << row << " column " << column << ", reads " << reads
              << " writes " << writes;
        }
      }
    }
  }
  EXPECT_GT(faults, 0);
}

// Once the WAD is open, a failing read is not taken for a refusal to open.
TEST_F(RunDriverTest, ReadErrorOnTheDirectoryIsAReadError) {
  files.Add(kWadPath, OneEpisodeWad());
  files.FailReadsAfter(1);
  EXPECT_EQ(Run("-LS11 -LE19 GAME.WAD"), 1);
  EXPECT_EQ(Line(11), "READ ERROR ON WAD FILE");
  EXPECT_EQ(errors.str(),
            "kvellan6: READ ERROR ON WAD FILE: cannot read GAME.WAD: injected "
            "fault\n");
  EXPECT_EQ(files.openFiles(), 0);
}

// Nine levels whose records hold a name of group 6 and one of group 9,
// each record with a texture passing over the next.
std::string WadWithTwoGroups(const std::vector<std::string>& textureNames) {
  WadBuilder builder;
  for (int level = 1; level <= 9; ++level) {
    builder.AddLevel(
        "E1M" + std::to_string(level),
        {Sidedef{0, 0, "STARTAN3"}, Sidedef{}, Sidedef{0, 0, "BROWN1"}});
  }
  // At the end, so that the levels lie where they would without it.
  if (!textureNames.empty()) builder.AddTextureLump("TEXTURE1", textureNames);
  return builder.Build();
}

std::vector<std::string> UpperTexturesOfFirstRecords(const std::string& wad) {
  std::vector<std::string> fields;
  for (const auto& lump : testing::ReadDirectoryOf(wad)) {
    if (lump.name != "SIDEDEFS") continue;
    fields.push_back(wad.substr(lump.offset + 4, 8));
    fields.push_back(wad.substr(lump.offset + 64, 8));
  }
  return fields;
}

TEST_F(RunDriverTest, DrawsOnlyTexturesTheWadDefines) {
  // Of group 6 the WAD defines two names, of group 9 none.
  files.Add(kWadPath, WadWithTwoGroups({"MYOWN", "STARTAN3", "STARG3"}));
  EXPECT_EQ(Run("-LS11 -LE19 GAME.WAD"), 0);
  const std::vector<std::string> fields =
      UpperTexturesOfFirstRecords(files.Contents(kWadPath));
  ASSERT_EQ(fields.size(), 18u);
  std::set<std::string> drawn;
  for (std::size_t i = 0; i < fields.size(); i += 2) {
    drawn.insert(fields[i]);
    EXPECT_EQ(fields[i + 1], testing::TextureField("BROWN1"));
  }
  EXPECT_EQ(drawn, (std::set<std::string>{testing::TextureField("STARTAN3"),
                                          testing::TextureField("STARG3")}));
}

TEST_F(RunDriverTest, WadDefiningEveryNameGetsTheSameDrawsAsOneWithoutList) {
  // Its first texture, which is never drawn, is none of the table's.
  std::vector<std::string> everyName = {"AASHITTY"};
  everyName.insert(everyName.end(), textureList.begin(), textureList.end());
  files.Add(kWadPath, WadWithTwoGroups({}));
  EXPECT_EQ(Run("-LS11 -LE19 GAME.WAD"), 0);
  const auto withoutList =
      UpperTexturesOfFirstRecords(files.Contents(kWadPath));
  files.Add(kWadPath, WadWithTwoGroups(everyName));
  EXPECT_EQ(Run("-LS11 -LE19 GAME.WAD"), 0);
  EXPECT_EQ(UpperTexturesOfFirstRecords(files.Contents(kWadPath)), withoutList);
}

// The engines take the list's first texture, number 0, for "no texture" and
// never draw a wall given it: it is never drawn, though a field that holds
// it is still replaced.
TEST_F(RunDriverTest, NeverDrawsTheFirstTextureOfTheList) {
  files.Add(kWadPath,
            WadWithTwoGroups({"STARTAN3", "STARG3", "TEKWALL1", "BROWN1"}));
  EXPECT_EQ(Run("-LS11 -LE19 GAME.WAD"), 0);
  const std::vector<std::string> fields =
      UpperTexturesOfFirstRecords(files.Contents(kWadPath));
  ASSERT_EQ(fields.size(), 18u);
  std::set<std::string> drawn;
  for (std::size_t i = 0; i < fields.size(); i += 2) drawn.insert(fields[i]);
  EXPECT_EQ(drawn, (std::set<std::string>{testing::TextureField("STARG3"),
                                          testing::TextureField("TEKWALL1")}));
}

// A map WAD without textures of its own, as most are, over a game whose
// list lacks names of the table.
std::string MapsWithoutList() {
  WadBuilder builder("PWAD");
  for (int n = 1; n <= 9; ++n) {
    builder.AddLevel(
        "MAP0" + std::to_string(n),
        {Sidedef{0, 0, "STARTAN3"}, Sidedef{}, Sidedef{0, 0, "BROWN1"}});
  }
  return builder.Build();
}

const char kGamePath[] = "doom2.wad";

std::string GameLackingNames() {
  return WadBuilder()
      .AddTextureLump("TEXTURE1",
                      {"AASHITTY", "STARTAN3", "STARG3", "BROWN1", "BROWN96"})
      .Build();
}

TEST_F(RunDriverTest, DrawsOnlyTheGamesNamesIntoAWadWithoutList) {
  files.Add(kWadPath, MapsWithoutList());
  files.Add(kGamePath, GameLackingNames());
  files.SetReadOnly(kGamePath);
  Options options;
  options.iwad = kGamePath;
  EXPECT_EQ(Run("-LS11 -LE19 GAME.WAD", options), 0) << errors.str();
  EXPECT_TRUE(SummaryFollows(errors.str()));
  std::set<std::string> drawn;
  for (const std::string& field :
       UpperTexturesOfFirstRecords(files.Contents(kWadPath))) {
    drawn.insert(field);
  }
  EXPECT_EQ(drawn, (std::set<std::string>{testing::TextureField("STARTAN3"),
                                          testing::TextureField("STARG3"),
                                          testing::TextureField("BROWN1"),
                                          testing::TextureField("BROWN96")}));
  EXPECT_EQ(files.Contents(kGamePath), GameLackingNames());
  EXPECT_EQ(files.openFiles(), 0);
}

// Without --iwad such a WAD is taken as it is, every name drawn; the run
// goes well, and standard error says afterwards what may be wrong.
TEST_F(RunDriverTest,
       NotesAfterTheRunThatAMapWadWithoutListMayGetMissingNames) {
  files.Add(kWadPath, MapsWithoutList());
  EXPECT_EQ(Run("-LS11 -LE19 GAME.WAD"), 0);
  EXPECT_EQ(Line(11), "");
  EXPECT_TRUE(SummaryFollows(
      errors.str(),
      "kvellan6: note: the WAD has no TEXTURE1, so names that its game "
      "lacks may have been drawn; --iwad FILE, naming the game, "
      "prevents it\n"));
  // DOOM's own levels, ExMy, are played over a game with every name; and a
  // run that stops before it writes has drawn nothing.
  errors.str("");
  files.Add(kWadPath, OneEpisodeWad());
  EXPECT_EQ(Run("-LS11 -LE19 GAME.WAD"), 0);
  EXPECT_TRUE(SummaryFollows(errors.str()));
  errors.str("");
  files.Add(kWadPath, MapsWithoutList());
  EXPECT_EQ(Run("-LS11 -LE21 GAME.WAD"), 1);
  EXPECT_EQ(errors.str(), "kvellan6: NO LEVEL MAP10 IN WAD\n");
}

// Each fault stops the run before anything is written, with exit status 1.
TEST_F(RunDriverTest, GameThatCannotGiveAListStopsTheRun) {
  files.AddDirectory("games");
  files.Add("notawad.wad", "just some bytes");
  files.Add("nolist.wad", WadBuilder().AddLevel("MAP01", {}).Build());
  struct Case {
    const char* what;
    Options options;
    std::string message;
    std::string report;
  };
  auto iwad = [](std::string path) {
    Options options;
    options.iwad = std::move(path);
    return options;
  };
  Options sameSize;
  sameSize.sameSize = true;
  const Case cases[] = {
      {"a missing file", iwad("/usr/share/games/doom/nosuch-game.wad"),
       "IWAD NOT FOUND /USR/SHARE/GAMES/DOOM/NOSUCH-G",
       "IWAD NOT FOUND /usr/share/games/doom/nosuch-game.wad"},
      {"a directory", iwad("games"), "IWAD NOT FOUND GAMES",
       "IWAD NOT FOUND games: Is a directory"},
      {"no WAD", iwad("notawad.wad"), "IWAD IS NOT A WAD FILE",
       "IWAD IS NOT A WAD FILE: notawad.wad"},
      {"no list", iwad("nolist.wad"), "NO TEXTURE1 IN IWAD",
       "NO TEXTURE1 IN IWAD"},
      {"sizes without a list", sameSize,
       "SAME SIZE NEEDS A TEXTURE1 OR AN IWAD",
       "SAME SIZE NEEDS A TEXTURE1 OR AN IWAD"},
  };
  const std::string wad = MapsWithoutList();
  for (const Case& c : cases) {
    files.Add(kWadPath, wad);
    errors.str("");
    EXPECT_EQ(Run("-LS11 -LE19 GAME.WAD", c.options), 1) << c.what;
    EXPECT_EQ(Line(11), c.message) << c.what;
    EXPECT_LE(c.message.size(), 45u) << c.what;
    EXPECT_EQ(errors.str(), "kvellan6: " + c.report + "\n") << c.what;
    EXPECT_EQ(files.Contents(kWadPath), wad) << c.what;
    EXPECT_EQ(files.openFiles(), 0) << c.what;
  }
  EXPECT_EQ(files.writeCalls(), 0);
}

TEST_F(RunDriverTest, TerminalThatWillNotOpenIsReportedOnStandardError) {
  runner.openTerminal = []() -> std::unique_ptr<Terminal> {
    throw Fault("cannot set up the terminal");
  };
  EXPECT_EQ(Run("-LS11 -LE11 GAME.WAD"), 1);
  EXPECT_EQ(errors.str(), "kvellan6: cannot set up the terminal\n");
}

// A terminal that cannot show the screen, as a plain one printing to a full
// disk: every flush fails.
class UnprintableTerminal : public ScriptedTerminal {
 public:
  void Flush(const TextConsole&) override {
    throw Fault("cannot write the screen to standard output");
  }
};

TEST_F(RunDriverTest, FaultStillReachesStandardErrorWhenTheScreenCannot) {
  UnprintableTerminal unprintable;
  runner.openTerminal = [&unprintable] { return unprintable.Lend(); };
  EXPECT_EQ(Run("-LS11 -LE11 NOSUCH.WAD"), 1);
  EXPECT_EQ(errors.str(),
            "kvellan6: FILE NOT FOUND NOSUCH.WAD\n"
            "kvellan6: cannot write the screen to standard output\n");
}

// Notes what standard error held when the run let the terminal go, which
// puts back its modes, line wrap among them.
class TerminalNotingErrors : public testing::LentTerminal {
 public:
  TerminalNotingErrors(Terminal& owner, const std::ostringstream& errors,
                       std::optional<std::string>& noted)
      : LentTerminal(owner), errors_(errors), noted_(noted) {}
  ~TerminalNotingErrors() override { noted_ = errors_.str(); }

 private:
  const std::ostringstream& errors_;
  std::optional<std::string>& noted_;
};

TEST_F(RunDriverTest, TerminalIsLetGoBeforeStandardErrorIsTold) {
  files.Add(kWadPath, OneEpisodeWad());
  ScriptedTerminal scripted;
  UnprintableTerminal unprintable;
  const struct {
    const char* what;
    const char* commandTail;
    Terminal& terminal;
  } cases[] = {
      {"a run that rewrote its levels", "-LS11 -LE19 GAME.WAD", scripted},
      {"a slip in the switches", "-LS1 -LE19 GAME.WAD", scripted},
      {"a screen that could not be shown", "-LS11 -LE19 GAME.WAD", unprintable},
  };
  for (const auto& c : cases) {
    errors.str("");
    std::optional<std::string> noted;
    runner.openTerminal = [&] {
      return std::make_unique<TerminalNotingErrors>(c.terminal, errors, noted);
    };
    Run(c.commandTail);
    EXPECT_EQ(noted, std::string()) << c.what;
    EXPECT_NE(errors.str(), "") << c.what;
  }
}

// The status says 1, as the screen was not shown; standard error says that
// the job was done all the same, so that nobody runs it again.
TEST_F(RunDriverTest, ScreenThatCannotBeShownAfterAGoodRunSaysTheJobWasDone) {
  files.Add(kWadPath, OneEpisodeWad());
  UnprintableTerminal unprintable;
  runner.openTerminal = [&unprintable] { return unprintable.Lend(); };
  EXPECT_EQ(Run("-LS11 -LE19 GAME.WAD"), 1);
  EXPECT_TRUE(SummaryFollows(errors.str(),
                             "kvellan6: cannot write the screen to standard "
                             "output\nkvellan6: the levels were rewritten\n"));
  EXPECT_NE(files.Contents(kWadPath), OneEpisodeWad());  // the job was done
}

// A disk that fails part-way through a level's write: the levels before
// stay rewritten, no field holds part of a name, and standard error counts
// the fields of the level it stopped in that did change.
TEST_F(RunDriverTest, WriteCutShortIsAWriteErrorWithEveryNameWhole) {
  const std::string wad = OneEpisodeWad();
  std::set<std::string> tableNames;
  for (std::string_view name : textureList) {
    tableNames.insert(testing::TextureField(name));
  }
  // Each level's write runs from the first record's upper texture to the
  // third's, 68 bytes; the cuts fall into the first field, between fields,
  // into the last one, and into the second level's write.
  int stoppedWithFields = 0;
  for (long long cut : {0, 3, 8, 30, 63, 71}) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
    files.Add(kWadPath, wad);
    files.CutWritesAfterBytes(cut);
    EXPECT_EQ(Run("-LS11 -LE19 GAME.WAD"), 1);
    EXPECT_EQ(Line(11), "WRITE ERROR ON WAD FILE");
    const std::string after = files.Contents(kWadPath);
    ASSERT_EQ(after.size(), wad.size());
    int rewritten = 0;
    // The fields changed in each level, in play order.
    std::vector<int> changedIn;
    for (const testing::BuiltLump& lump : testing::ReadDirectoryOf(wad)) {
      if (lump.name != "SIDEDEFS") continue;
      int changed = 0;
      for (std::size_t field : {lump.offset + 4, lump.offset + 64}) {
        const std::string name = after.substr(field, 8);
        EXPECT_TRUE(tableNames.contains(name)) << "field at " << field;
        changed += name != wad.substr(field, 8);
      }
      changedIn.push_back(changed);
      rewritten += changed;
      EXPECT_EQ(after.substr(lump.offset + 12, 52),
                wad.substr(lump.offset + 12, 52));
    }
    EXPECT_LE(rewritten, cut >= 68 ? 4 : 2);
    // The levels before the fault stay rewritten, so standard error says
    // how many, what changed of the level it stopped in, and the seed; a
    // cut in the second level's write leaves one.
    const int finished = cut >= 68 ? 1 : 0;
    const int there = changedIn[finished];
    stoppedWithFields += there > 0;
    const std::string inLevel =
        there == 0 ? ""
                   : " and " + std::to_string(there) + " texture field" +
                         (there == 1 ? "" : "s") + " of E1M" +
                         std::to_string(finished + 1);
    EXPECT_EQ(errors.str(),
              "kvellan6: WRITE ERROR ON WAD FILE: cannot write GAME.WAD: no "
              "space left\n"
              "kvellan6: stopped after " +
                  std::to_string(finished) + " of 9 levels" + inLevel +
                  "; seed " + kSeedText + " (--seed " + kSeedText +
                  " repeats this run)\n");
    errors.str("");
  }
  // Cuts past a field whose name the draw changed were among them.
  EXPECT_GT(stoppedWithFields, 0);
}

TEST_F(RunDriverTest, AllocationFailureIsNamedOnTheErrorLine) {
  class ExhaustedFiles : public MemoryFileSystem {
   public:
    std::unique_ptr<File> Open(const std::string&, FileAccess) override {
      throw std::bad_alloc();
    }
  } exhausted;
  testing::ProgramRunner exhaustedRunner(exhausted);
  const testing::ProgramOutcome run =
      exhaustedRunner.Run("-LS11 -LE11 GAME.WAD");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errorLine(), "NOT ENOUGH MEMORY");
  EXPECT_EQ(run.errors, "kvellan6: NOT ENOUGH MEMORY\n");
}

// The side definitions of a level that shows its whole substitution table:
// each name of the table once, as a middle texture, which the walk reaches
// in every record whose upper and lower textures are empty.
std::vector<Sidedef> EveryTableName() {
  std::vector<Sidedef> sidedefs;
  for (std::string_view name : textureList) {
    sidedefs.push_back({.middle = std::string(name)});
  }
  return sidedefs;
}

// The bytes of every SIDEDEFS lump of a WAD, in its order.
std::vector<std::string> SidedefsOf(const std::string& wad) {
  std::vector<std::string> lumps;
  for (const testing::BuiltLump& lump : testing::ReadDirectoryOf(wad)) {
    if (lump.name == "SIDEDEFS")
      lumps.push_back(wad.substr(lump.offset, lump.size));
  }
  return lumps;
}

// A run draws the same tables whatever its levels hold: a WAD of 36 levels
// that show their tables, with freedoom1.wad's texture lists, draws the
// tables that the first run over freedoom1.wad draws. Every one differs
// from every other; re-seeded from a clock read before each slot, as the
// original was, a run that takes a few milliseconds drew only 4 different
// tables among 36, each level's equal to the one two before it.
TEST_F(RunDriverTest, EveryLevelOfARunOverFreedoomDrawsItsOwnTable) {
  std::ifstream file("/usr/share/games/doom/freedoom1.wad", std::ios::binary);
  if (!file)
    GTEST_SKIP() << "freedoom1.wad is missing; install Debian's freedoom";
  const std::string freedoom1(std::istreambuf_iterator<char>(file), {});
  WadBuilder builder;
  for (const testing::BuiltLump& lump : testing::ReadDirectoryOf(freedoom1)) {
    if (lump.name == "TEXTURE1" || lump.name == "TEXTURE2") {
      builder.AddLump(lump.name, freedoom1.substr(lump.offset, lump.size));
    }
  }
  for (int world = 1; world <= 4; ++world) {
    for (int level = 1; level <= 9; ++level) {
      builder.AddLevel(
          "E" + std::to_string(world) + "M" + std::to_string(level),
          EveryTableName());
    }
  }
  files.Add(kWadPath, builder.Build());
  ASSERT_EQ(Run("-LS11 -LE49 GAME.WAD"), 0) << errors.str();
  const std::vector<std::string> tables = SidedefsOf(files.Contents(kWadPath));
  ASSERT_EQ(tables.size(), 36u);
  EXPECT_EQ(std::set<std::string>(tables.begin(), tables.end()).size(), 36u);
}

// The first slot of the first level of a run whose clock starts at
// 12:00:00.50, by the clock or by --seed, is drawn as the original drew it
// at that time: SW1CMT, the table's first name, turns into SW2LION.
TEST_F(RunDriverTest, DrawsTheFirstSlotOfARunAtNoonAndAHalfAsTheOriginal) {
  for (const std::optional<TimeOfDay> seed :
       {std::optional<TimeOfDay>(), std::optional<TimeOfDay>({12, 0, 0, 50})}) {
    clock.Set(seed ? TimeOfDay{8, 0, 0, 0} : TimeOfDay{12, 0, 0, 50});
    Options options;
    options.seed = seed;
    files.Add(
        kWadPath,
        WadBuilder().AddLevel("E1M1", {Sidedef{.middle = "SW1CMT"}}).Build());
    ASSERT_EQ(Run("-LS11 -LE11 GAME.WAD", options), 0) << errors.str();
    EXPECT_EQ(SidedefsOf(files.Contents(kWadPath))[0].substr(20, 8),
              testing::TextureField("SW2LION"))
        << (seed ? "with --seed" : "by the clock");
  }
}

}  // namespace
}  // namespace kv
