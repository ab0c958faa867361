// SPDX-License-Identifier: GPL-2.0-or-later
// What a run says and writes of what it changed (the summary, --report),
// what it leaves (--keep, --dry-run) and what it will not replace (an
// IWAD), against files, a clock and a terminal in memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "run/run_driver.h"
#include "support/memory_file_system.h"
#include "support/program_runner.h"
#include "support/summary_line.h"
#include "support/wad_builder.h"
#include "textures/texture_list.h"

namespace kv {
namespace {

using testing::Sidedef;
using testing::WadBuilder;

constexpr char kWad[] = "GAME.WAD";
constexpr char kOutput[] = "random.wad";
constexpr char kReport[] = "changes.tsv";
constexpr char kEarlierOutput[] = "PWAD of an earlier run";
constexpr char kEarlierReport[] = "the table of an earlier run";
constexpr char kHeader[] = "level\tfound\tsubstitute\tfields\n";

// Side definitions whose substitutes KnownWad's texture list forces: of
// each group in it only one name may be drawn (STEP2, DOOR3, and for
// COMPUTE3, whose substitute group 10 draws, BROWNWEL), and the walk looks
// up 8 fields of them, of which it changes 4.
const std::vector<Sidedef> kKnownSides = {
    // Upper and lower: STEP1 changes, STEP2 is written as itself, no
    // change; the next record is passed over.
    {.upper = "STEP1", .lower = "STEP2"},
    {.upper = "DOOR1"},
    {.middle = "STEP1"},  // changes
    // Lower only: no name of the table; the next is passed over.
    {.lower = "SKY1"},
    {.upper = "DOOR1"},
    {.middle = "-"},         // looked up, no name
    {.middle = "DOOR1"},     // changes
    {.middle = "BROWN1"},    // group 9 has no name to draw
    {.middle = "COMPUTE3"},  // changes
};
constexpr int kKnownLookedUp = 8;

std::string KnownWad() {
  return WadBuilder()
      .AddLevel("E1M1", kKnownSides)
      .AddLevel("E1M2", kKnownSides)
      .AddTextureLump("TEXTURE1", {"AASTINKY", "STEP2", "DOOR3", "BROWNWEL"})
      .Build();
}

// Names of every group, in upper, lower and middle fields, for draws that
// nothing forces: no texture list, so that every table name may be drawn.
std::vector<Sidedef> RichSides(int level) {
  const std::vector<std::string> names = {
      "SW1BRN1",  "BIGDOOR2", "DOOR3",   "DOORRED", "DOORYEL2", "DOORBLU",
      "DOORTRAK", "STARTAN3", "LITE3",   "STEP6",   "BROWN1",   "COMPUTE3",
      "COMPUTE2", "BROWNWEL", "SW1VINE", "MARBLE2", "SLADSKUL", "DOORRED2",
      "DOORYEL",  "DOORBLU2", "SKY1",    "GRAY1",   "SP_FACE1", "TEKWALL4"};
  std::vector<Sidedef> sides;
  for (std::size_t i = 0; i < 3 * names.size(); ++i) {
    const std::string& name = names[(i * 7 + level) % names.size()];
    switch ((i + level) % 3) {
      case 0:
        sides.push_back({.upper = name});
        break;
      case 1:
        sides.push_back({.lower = name});
        break;
      default:
        sides.push_back({.middle = name});
    }
  }
  return sides;
}

std::string RichWad() {
  WadBuilder builder;
  for (int level = 1; level <= 3; ++level) {
    std::string marker = "E1M";
    marker.push_back(static_cast<char>('0' + level));
    builder.AddLevel(marker, RichSides(level));
  }
  return builder.Build();
}

struct Row {
  std::string level;
  std::string found;
  std::string substitute;
  long long fields = 0;
  auto operator<=>(const Row&) const = default;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.level << ' ' << row.found << '>' << row.substitute << ':'
       << row.fields;
}

// The rows of a report, its header checked.
std::vector<Row> RowsOf(const std::string& report) {
  std::vector<Row> rows;
  if (!report.starts_with(kHeader)) {
    ADD_FAILURE() << "no header in " << report;
    return rows;
  }
  std::istringstream in(report.substr(std::string(kHeader).size()));
  std::string line;
  while (std::getline(in, line)) {
    Row row;
    std::istringstream cells(line);
    std::string fields;
    std::getline(cells, row.level, '\t');
    std::getline(cells, row.found, '\t');
    std::getline(cells, row.substitute, '\t');
    std::getline(cells, fields);
    row.fields = std::stoll(fields);
    rows.push_back(row);
  }
  return rows;
}

std::string Trimmed(std::string name) {
  return name.substr(0, name.find('\0'));
}

// Every texture field whose bytes differ from before to after, counted by
// level and pair of names: what a report of the run must say.
std::vector<Row> ChangedFields(const std::string& before,
                               const std::string& after) {
  std::map<std::tuple<std::string, std::string, std::string>, long long> counts;
  std::vector<std::string> levels;
  testing::ForEachTextureField(
      before, [&](const std::string& level, std::size_t at) {
        if (levels.empty() || levels.back() != level) levels.push_back(level);
        const std::string from = before.substr(at, 8);
        const std::string to = after.substr(at, 8);
        if (from != to) ++counts[{level, Trimmed(from), Trimmed(to)}];
      });
  std::vector<Row> rows;
  for (const std::string& level : levels) {
    for (const auto& [names, fields] : counts) {
      const auto& [of, from, to] = names;
      if (of == level) rows.push_back({level, from, to, fields});
    }
  }
  return rows;
}

// The groups a table name belongs to.
std::set<std::size_t> GroupsOf(const std::string& name) {
  std::set<std::size_t> groups;
  for (int slot = 0; slot < kTextureCount; ++slot) {
    if (textureList[slot] != name) continue;
    for (std::size_t g = 0; g < textureGroups.size(); ++g) {
      if (slot >= textureGroups[g].first && slot <= textureGroups[g].last) {
        groups.insert(g);
      }
    }
  }
  return groups;
}

struct RunResult {
  int status = -1;
  std::string errorLine;
  std::string errors;
  std::optional<testing::Summary> summary;
};

class ChangesRunTest : public ::testing::Test {
 protected:
  RunResult Run(const std::string& switches, const Options& options = {}) {
    const testing::ProgramOutcome run =
        runner.Run(switches + " " + std::string(kWad), options);
    return {run.status, run.errorLine(), run.errors,
            testing::SummaryAtTheEndOf(run.errors)};
  }

  MemoryFileSystem files;
  testing::ProgramRunner runner{files};
};

Options With(std::optional<std::string> output, bool dryRun,
             std::optional<std::string> report = kReport) {
  Options options;
  options.output = std::move(output);
  options.dryRun = dryRun;
  options.report = std::move(report);
  return options;
}

// The fixture's counts are known: each route says them, in its own words,
// and the report gives them name by name, a name drawn for itself left out.
TEST_F(ChangesRunTest, SummaryAndReportCountWhatTheWalkChanged) {
  const std::string wad = KnownWad();
  const std::string report = std::string(kHeader) +
                             "E1M1\tCOMPUTE3\tBROWNWEL\t1\n"
                             "E1M1\tDOOR1\tDOOR3\t1\n"
                             "E1M1\tSTEP1\tSTEP2\t2\n"
                             "E1M2\tCOMPUTE3\tBROWNWEL\t1\n"
                             "E1M2\tDOOR1\tDOOR3\t1\n"
                             "E1M2\tSTEP1\tSTEP2\t2\n";
  struct Case {
    Options options;
    std::string output;  // as the summary names it
  };
  const Case cases[] = {
      {With(std::nullopt, false), ""},
      {With(kOutput, false), kOutput},
      {With(std::nullopt, true), ""},
      {With(kOutput, true), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.options.dryRun ? "dry run " : "run ") +
                 c.options.output.value_or("in place"));
    files.Add(kWad, wad);
    const RunResult run = Run("-LS11 -LE12", c.options);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_TRUE(run.summary) << run.errors;
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
    EXPECT_EQ(run.summary->dryRun, c.options.dryRun);
    EXPECT_EQ(run.summary->levels, 2);
    EXPECT_EQ(run.summary->fieldsChanged, 8);
    EXPECT_EQ(run.summary->fieldsLookedAt, 2 * kKnownLookedUp);
    EXPECT_EQ(run.summary->output, c.output);
    EXPECT_EQ(files.Contents(kReport), report);
  }
}

// Kept groups change nothing, and the others as ever; COMPUTE3 stays when
// either of its two groups is kept.
TEST_F(ChangesRunTest, KeptGroupsAreLeftAsTheyAre) {
  const std::string wad = KnownWad();
  struct Case {
    std::vector<std::size_t> kept;  // groups by number, 1 to 10
    std::set<std::string> changing;
    long long changedPerLevel;
  };
  const Case cases[] = {
      {{}, {"COMPUTE3", "DOOR1", "STEP1"}, 4},
      {{1}, {"COMPUTE3", "DOOR1", "STEP1"}, 4},
      {{3}, {"COMPUTE3", "STEP1"}, 3},
      {{8}, {"COMPUTE3", "DOOR1"}, 2},
      {{9}, {"DOOR1", "STEP1"}, 3},
      {{10}, {"DOOR1", "STEP1"}, 3},
      {{6, 7}, {"COMPUTE3", "DOOR1", "STEP1"}, 4},
      {{3, 8, 9}, {}, 0},
  };
  for (const Case& c : cases) {
    Options options = With(std::nullopt, false);
    std::string trace = "kept";
    for (const std::size_t group : c.kept) {
      options.keep.walls.set(group - 1);
      trace.append(" ").append(std::to_string(group));
    }
    SCOPED_TRACE(trace);
    files.Add(kWad, wad);
    const RunResult run = Run("-LS11 -LE12", options);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_TRUE(run.summary) << run.errors;
    EXPECT_EQ(run.summary->fieldsChanged, 2 * c.changedPerLevel);
    EXPECT_EQ(run.summary->fieldsLookedAt, 2 * kKnownLookedUp);
    std::set<std::string> changing;
    for (const Row& row : RowsOf(files.Contents(kReport))) {
      changing.insert(row.found);
    }
    EXPECT_EQ(changing, c.changing);
    EXPECT_EQ(RowsOf(files.Contents(kReport)),
              ChangedFields(wad, files.Contents(kWad)));
  }
}

// With the same seed a run that keeps groups writes what a run that keeps
// none writes, but for the fields of the kept groups, which stay.
TEST_F(ChangesRunTest, KeepingChangesNothingButTheKeptFields) {
  const std::string wad = RichWad();
  const std::vector<std::vector<std::size_t>> keptSets = {
      {4}, {1}, {9}, {10}, {2, 5, 7}, {4, 6, 8, 9, 10}};
  for (const TimeOfDay time :
       {TimeOfDay{12, 0, 0, 50}, TimeOfDay{23, 59, 59, 99}}) {
    runner.clock.Set(time);
    files.Add(kWad, wad);
    ASSERT_EQ(Run("-LS11 -LE13").status, 0);
    const std::string plain = files.Contents(kWad);
    for (const std::vector<std::size_t>& kept : keptSets) {
      Options options;
      for (const std::size_t group : kept) options.keep.walls.set(group - 1);
      SCOPED_TRACE("kept " + options.keep.walls.to_string());
      files.Add(kWad, wad);
      ASSERT_EQ(Run("-LS11 -LE13", options).status, 0);
      const std::string keeping = files.Contents(kWad);
      // Field by field: the WAD's bytes where the name is of a kept group,
      // the plain run's everywhere else.
      int keptThatChanged = 0;
      testing::ForEachTextureField(wad, [&](const std::string&,
                                            std::size_t at) {
        const std::string name = Trimmed(wad.substr(at, 8));
        bool isKept = false;
        for (const std::size_t group : GroupsOf(name)) {
          isKept = isKept || options.keep.walls[group];
        }
        keptThatChanged += isKept && plain.substr(at, 8) != wad.substr(at, 8);
        EXPECT_EQ(keeping.substr(at, 8),
                  isKept ? wad.substr(at, 8) : plain.substr(at, 8))
            << "field at " << at << " held " << name;
      });
      EXPECT_GT(keptThatChanged, 0) << "the plain run changed no kept field";
      EXPECT_TRUE(keeping.size() == wad.size());
    }
  }
}

// The report of a run holds exactly the changes the WAD shows afterwards,
// each into a name of its own group, and its fields sum to the summary's.
TEST_F(ChangesRunTest, ReportAgreesWithTheFieldsThatChanged) {
  const std::string wad = RichWad();
  for (const TimeOfDay time : {TimeOfDay{12, 0, 0, 50}, TimeOfDay{0, 0, 0, 0},
                               TimeOfDay{17, 45, 3, 21}}) {
    runner.clock.Set(time);
    files.Add(kWad, wad);
    const RunResult run = Run("-LS11 -LE13", With(std::nullopt, false));
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_TRUE(run.summary) << run.errors;
    const std::vector<Row> rows = RowsOf(files.Contents(kReport));
    EXPECT_EQ(rows, ChangedFields(wad, files.Contents(kWad)));
    long long fields = 0;
    std::set<std::string> levels;
    for (const Row& row : rows) {
      fields += row.fields;
      levels.insert(row.level);
      std::set<std::size_t> shared;
      for (const std::size_t group : GroupsOf(row.found)) {
        if (GroupsOf(row.substitute).contains(group)) shared.insert(group);
      }
      EXPECT_FALSE(shared.empty()) << row.found << " into " << row.substitute;
    }
    EXPECT_EQ(fields, run.summary->fieldsChanged);
    EXPECT_EQ(levels, (std::set<std::string>{"E1M1", "E1M2", "E1M3"}));
    EXPECT_LT(run.summary->fieldsChanged, run.summary->fieldsLookedAt);
  }
}

// A dry run writes neither the WAD nor OUT, there or not, and reports what
// the run with the same seed then writes.
TEST_F(ChangesRunTest, DryRunWritesNothingButTheReportOfTheRun) {
  const std::string wad = RichWad();
  for (const bool outputThere : {false, true}) {
    for (const bool writtenOut : {false, true}) {
      SCOPED_TRACE(std::string(writtenOut ? "-o" : "in place") +
                   (outputThere ? ", OUT there" : ""));
      files = MemoryFileSystem();
      files.Add(kWad, wad);
      if (outputThere) files.Add(kOutput, kEarlierOutput);
      const std::optional<std::string> output =
          writtenOut ? std::optional<std::string>(kOutput) : std::nullopt;
      const RunResult dry = Run("-LS11 -LE13", With(output, true));
      ASSERT_EQ(dry.status, 0) << dry.errors;
      EXPECT_TRUE(files.Contents(kWad) == wad) << "the WAD changed";
      std::vector<std::string> paths = {kWad, kReport};
      if (outputThere) {
        EXPECT_EQ(files.Contents(kOutput), kEarlierOutput);
        paths.push_back(kOutput);
      }
      std::sort(paths.begin(), paths.end());
      EXPECT_EQ(files.Paths(), paths);
      const std::string dryReport = files.Contents(kReport);

      const RunResult real = Run("-LS11 -LE13", With(output, false));
      ASSERT_EQ(real.status, 0) << real.errors;
      EXPECT_EQ(files.Contents(kReport), dryReport);
      ASSERT_TRUE(dry.summary && real.summary);
      EXPECT_TRUE(dry.summary->dryRun);
      EXPECT_EQ(dry.summary->fieldsChanged, real.summary->fieldsChanged);
      EXPECT_EQ(dry.summary->fieldsLookedAt, real.summary->fieldsLookedAt);
      EXPECT_EQ(dry.summary->levels, real.summary->levels);
      EXPECT_GT(real.summary->fieldsChanged, 0);
    }
  }
}

// Only read, a WAD without write access passes a dry run in place; every
// check of OUT is made as in a run, with the same fault.
TEST_F(ChangesRunTest, DryRunMakesEveryCheckOfTheRun) {
  const std::string wad = RichWad();
  files.Add(kWad, wad);
  files.SetReadOnly(kWad);
  EXPECT_EQ(Run("-LS11 -LE13", With(std::nullopt, true, std::nullopt)).status,
            0);
  EXPECT_EQ(
      Run("-LS11 -LE13", With(std::nullopt, false, std::nullopt)).errorLine,
      "CANNOT OPEN WAD FOR WRITING");

  files.Add("GAME/doom2.wad", WadBuilder("IWAD").Build());
  files.AddDirectory("SHUT");
  files.SetReadOnly("SHUT");
  files.AddDirectory("FOLDER.WAD");
  const std::pair<std::string, std::string> cases[] = {
      {kWad, "OUTPUT FILE IS THE WAD ITSELF"},
      {"GAME/doom2.wad", "OUTPUT FILE IS AN IWAD"},
      {"SHUT/random.wad", "CANNOT WRITE OUTPUT FILE"},
      {"FOLDER.WAD", "CANNOT WRITE OUTPUT FILE"},
  };
  for (const auto& [output, refusal] : cases) {
    for (const bool dryRun : {true, false}) {
      SCOPED_TRACE(output + (dryRun ? ", dry run" : ""));
      const RunResult run = Run("-LS11 -LE13", With(output, dryRun));
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.errorLine, refusal);
      EXPECT_FALSE(run.summary);
      EXPECT_EQ(files.Paths(),
                (std::vector<std::string>{kWad, "GAME/doom2.wad"}));
    }
  }
  EXPECT_TRUE(files.Contents(kWad) == wad);
}

// No run puts a PWAD of a few maps where a game's IWAD stood; an earlier
// PWAD is replaced as ever.
TEST_F(ChangesRunTest, AnIwadIsNeverReplacedAndAPwadIs) {
  const std::string wad = RichWad();
  const std::string game = WadBuilder("IWAD").AddLevel("E1M1", {}).Build();
  files.Add(kWad, wad);
  files.Add(kOutput, game);
  const RunResult refused = Run("-LS11 -LE13", With(kOutput, false, {}));
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.errorLine, "OUTPUT FILE IS AN IWAD");
  EXPECT_EQ(refused.errors, "kvellan6: OUTPUT FILE IS AN IWAD\n");
  EXPECT_TRUE(files.Contents(kOutput) == game);
  EXPECT_EQ(files.Paths(), (std::vector<std::string>{kWad, kOutput}));

  files.Add(kOutput, WadBuilder("PWAD").AddLevel("E1M1", {}).Build());
  const RunResult replaced = Run("-LS11 -LE13", With(kOutput, false, {}));
  EXPECT_EQ(replaced.status, 0) << replaced.errors;
  const std::string output = files.Contents(kOutput);
  EXPECT_EQ(output.substr(0, 4), "PWAD");
  EXPECT_EQ(testing::ReadDirectoryOf(output).size(), 1u + 3 * 11);
}

// Faults before the first level say only themselves; one after it says
// how far the run came, and leaves an earlier report as it was.
TEST_F(ChangesRunTest, SummaryOnlyOnceTheFirstLevelHasBegun) {
  const std::string wad = KnownWad();
  const std::pair<Options, std::string> early[] = {
      {With(std::nullopt, false), "NO LEVEL E1M3 IN WAD"},
      {With(std::nullopt, false, kWad), "REPORT FILE IS THE WAD ITSELF"},
      {With(kOutput, false, kOutput), "REPORT FILE IS THE OUTPUT FILE"},
  };
  for (const auto& [options, fault] : early) {
    files.Add(kWad, wad);
    const RunResult run = Run(
        fault.starts_with("NO LEVEL") ? "-LS11 -LE13" : "-LS11 -LE12", options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errorLine, fault);
    EXPECT_EQ(run.errors, "kvellan6: " + fault + "\n");
    EXPECT_TRUE(files.Contents(kWad) == wad);
    EXPECT_EQ(files.Paths(), std::vector<std::string>{kWad});
  }

  files.Add(kReport, kEarlierReport);
  files.FailWritesAfter(1);  // the first level's write, not the second's
  const RunResult stopped = Run("-LS11 -LE12", With(std::nullopt, false));
  EXPECT_EQ(stopped.status, 1);
  EXPECT_EQ(stopped.errors,
            "kvellan6: WRITE ERROR ON WAD FILE: cannot write GAME.WAD: "
            "injected fault\n"
            "kvellan6: stopped after 1 of 2 levels; seed 12:00:00.50 (--seed "
            "12:00:00.50 repeats this run)\n");
  EXPECT_EQ(files.Contents(kReport), kEarlierReport);
  EXPECT_EQ(files.Paths(), (std::vector<std::string>{kWad, kReport}));

  // A report that cannot be written once every level is rewritten: the
  // levels stand, so the summary follows.
  files.Add(kWad, wad);
  files.FailWritesAfter(-1);
  files.FailOutputAfter(1);
  const RunResult late = Run("-LS11 -LE12", With(std::nullopt, false));
  EXPECT_EQ(late.status, 1);
  EXPECT_EQ(late.errorLine, "WRITE ERROR ON REPORT FILE");
  EXPECT_TRUE(late.errors.starts_with("kvellan6: WRITE ERROR ON REPORT FILE: "))
      << late.errors;
  ASSERT_TRUE(late.summary) << late.errors;
  EXPECT_EQ(late.summary->fieldsChanged, 8);
  EXPECT_EQ(std::count(late.errors.begin(), late.errors.end(), '\n'), 2);
  EXPECT_EQ(files.Contents(kReport), kEarlierReport);
  EXPECT_FALSE(files.Contents(kWad) == wad);
}

}  // namespace
}  // namespace kv
