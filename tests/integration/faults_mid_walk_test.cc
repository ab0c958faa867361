// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run/run_driver.h"
#include "support/memory_file_system.h"
#include "support/program_runner.h"
#include "support/wad_builder.h"
#include "support/walk_oracle.h"

namespace kv {
namespace {

using testing::Sidedef;

constexpr char kPath[] = "GAME.WAD";
constexpr char kCommandTail[] = "-LS11 -LE19 GAME.WAD";

std::string NineLevels() {
  testing::WadBuilder builder;
  for (int level = 1; level <= 9; ++level) {
    std::vector<Sidedef> sidedefs;
    for (int i = 0; i < 40; ++i) {
      sidedefs.push_back({.upper = i % 3 ? "STARTAN3" : "-",
                          .lower = i % 2 ? "SW1BRN1" : "-",
                          .middle = "BROWN1"});
    }
    builder.AddLevel("E1M" + std::to_string(level), sidedefs);
  }
  return builder.Build();
}

struct Outcome {
  int status;
  std::string errorLine;
  std::string file;
  std::string errors;
};

// The job on a WAD in memory, with the fault that fail sets up.
Outcome RunWith(const std::function<void(MemoryFileSystem&)>& fail) {
  MemoryFileSystem files;
  files.Add(kPath, NineLevels());
  fail(files);
  testing::ProgramRunner runner(files);
  runner.clock.Set({8, 30, 0, 0});
  const testing::ProgramOutcome run = runner.Run(kCommandTail);
  EXPECT_EQ(files.openFiles(), 0);
  return {run.status, run.errorLine(), files.Contents(kPath), run.errors};
}

// The job on a WAD in memory whose reads or writes start failing after a
// number of calls, as a failing disk would.
Outcome RunFailingAfter(bool reads, int calls) {
  return RunWith([&](MemoryFileSystem& files) {
    if (reads) {
      files.FailReadsAfter(calls);
    } else {
      files.FailWritesAfter(calls);
    }
  });
}

// Wherever the disk starts failing, the run stops with the error named and
// exit status 1, and the WAD holds whole substitutions only: those of the
// levels rewritten before the failure.
TEST(FaultsMidWalkTest, EveryFailurePointLeavesOnlyWholeSubstitutions) {
  const std::string original = NineLevels();
  for (const bool reads : {true, false}) {
    int stopped = 0;
    for (int calls = 0; calls <= 15; ++calls) {
      const Outcome outcome = RunFailingAfter(reads, calls);
      const auto damage =
          testing::FindDamage(original, outcome.file, kCommandTail);
      EXPECT_FALSE(damage) << *damage;
      if (outcome.status == 0) continue;
      ++stopped;
      EXPECT_EQ(outcome.status, 1);
      EXPECT_EQ(outcome.errorLine,
                reads ? "READ ERROR ON WAD FILE" : "WRITE ERROR ON WAD FILE")
          << "after " << calls << " calls";
    }
    // Nine levels: failures in the middle of the walk were among them.
    EXPECT_GE(stopped, 9) << (reads ? "reads" : "writes");
  }
}

// A failure in level 5 keeps what levels 1 to 4 wrote: nothing is undone.
TEST(FaultsMidWalkTest, LevelsBeforeTheFailureStayRewritten) {
  const std::string original = NineLevels();
  const Outcome outcome = RunFailingAfter(false, 4);
  ASSERT_EQ(outcome.status, 1);
  const auto lumps = testing::ReadDirectoryOf(original);
  int level = 0;
  for (const auto& lump : lumps) {
    if (lump.name != "SIDEDEFS") continue;
    ++level;
    const bool changed = outcome.file.compare(lump.offset, lump.size, original,
                                              lump.offset, lump.size) != 0;
    EXPECT_EQ(changed, level <= 4) << "level " << level;
  }
}

// How many texture fields of each level's SIDEDEFS differ between two WADs.
std::vector<int> ChangedFieldsByLevel(const std::string& before,
                                      const std::string& after) {
  std::vector<int> changed;
  for (const testing::BuiltLump& lump : testing::ReadDirectoryOf(before)) {
    if (lump.name != "SIDEDEFS") continue;
    int count = 0;
    for (std::size_t record = lump.offset; record < lump.offset + lump.size;
         record += 30) {
      for (std::size_t field : {record + 4, record + 12, record + 20}) {
        count += after.compare(field, 8, before, field, 8) != 0;
      }
    }
    changed.push_back(count);
  }
  return changed;
}

// What the line after a fault says: "stopped after K of 9 levels", then
// perhaps " and N texture fields of LEVEL", then "; seed ...".
struct Stopped {
  int finished = 0;
  int fieldsThere = 0;
  std::string level;
};

std::optional<Stopped> StoppedAt(const std::string& errors) {
  const std::string lead = "kvellan6: stopped after ";
  const std::size_t start = errors.find(lead);
  if (start == std::string::npos) return std::nullopt;
  std::istringstream line(errors.substr(start + lead.size()));
  Stopped stopped;
  std::string of, nine, levels, word;
  line >> stopped.finished >> of >> nine >> levels;
  if (levels == "levels;") return stopped;
  std::string texture, fields;
  line >> word >> stopped.fieldsThere >> texture >> fields >> of >>
      stopped.level;
  if (levels != "levels" || word != "and" || of != "of" ||
      !stopped.level.ends_with(";")) {
    return std::nullopt;
  }
  stopped.level.pop_back();
  return stopped;
}

// Wherever a disk that finds no more room cuts the run, the line after the
// fault says how far it came: the levels finished, which stand as a run
// without the fault leaves them, and the fields of the level it stopped
// in that changed, each whole; no level after it changed at all.
TEST(FaultsMidWalkTest, TheLineAfterACutCountsWhatChangedOfTheLevelItStopped) {
  const std::string original = NineLevels();
  const Outcome whole = RunWith([](MemoryFileSystem&) {});
  ASSERT_EQ(whole.status, 0);
  const std::vector<int> wholeChanged =
      ChangedFieldsByLevel(original, whole.file);
  int inALevel = 0;
  for (long long cut = 0;; cut += 37) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
    const Outcome outcome = RunWith(
        [cut](MemoryFileSystem& files) { files.CutWritesAfterBytes(cut); });
    if (outcome.status == 0) break;
    ASSERT_EQ(outcome.errorLine, "WRITE ERROR ON WAD FILE");
    const std::optional<Stopped> stopped = StoppedAt(outcome.errors);
    ASSERT_TRUE(stopped) << outcome.errors;
    const int finished = stopped->finished;
    const int there = stopped->fieldsThere;
    if (there > 0) {
      EXPECT_EQ(stopped->level, "E1M" + std::to_string(finished + 1));
    }
    inALevel += there > 0;
    const std::vector<int> changed =
        ChangedFieldsByLevel(original, outcome.file);
    for (int level = 0; level < 9; ++level) {
      const int expected = level < finished    ? wholeChanged[level]
                           : level == finished ? there
                                               : 0;
      EXPECT_EQ(changed[level], expected) << "E1M" << level + 1;
    }
    const auto damage =
        testing::FindDamage(original, outcome.file, kCommandTail);
    EXPECT_FALSE(damage) << *damage;
  }
  EXPECT_GE(inALevel, 9);
}

// Nine levels over a game of flats, each level's sectors floored and
// ceiled with them, for the runs of --flats.
std::string NineLevelsWithFlats() {
  testing::WadBuilder builder("IWAD");
  builder.AddLump("PLAYPAL", std::string(768, '\1')).AddLump("F_START", "");
  char colour = 1;
  for (const char* flat : {"FLOOR4_8", "FLOOR5_1", "FLAT1", "FLAT14", "CEIL5_1",
                           "CEIL5_2", "TLITE6_1", "TLITE6_4"}) {
    builder.AddLump(flat, std::string(4096, colour++));
  }
  builder.AddLump("F_END", "");
  std::vector<testing::Sector> sectors;
  for (int i = 0; i < 12; ++i) {
    sectors.push_back({.floor = i % 2 ? "FLOOR4_8" : "FLAT1",
                       .ceiling = i % 3 ? "CEIL5_2" : "TLITE6_1"});
  }
  for (int level = 1; level <= 9; ++level) {
    builder.AddLevel("E1M" + std::to_string(level),
                     {{.upper = "STARTAN3", .middle = "BROWN1"}}, sectors);
  }
  return builder.Build();
}

// With --flats too, wherever a disk that finds no more room cuts the run,
// every field of SIDEDEFS and SECTORS holds the WAD's name or the whole
// name the run without the fault writes there, and no other byte changes;
// and the line after the fault counts the flat fields of the level it
// stopped in apart.
TEST(FaultsMidWalkTest, ACutInTheFlatsLeavesOnlyWholeNames) {
  const std::string original = NineLevelsWithFlats();
  Options flats;
  flats.flats = true;
  const auto run = [&](long long cut) {
    MemoryFileSystem files;
    files.Add(kPath, original);
    if (cut >= 0) files.CutWritesAfterBytes(cut);
    testing::ProgramRunner runner(files);
    runner.clock.Set({8, 30, 0, 0});
    const testing::ProgramOutcome outcome = runner.Run(kCommandTail, flats);
    return std::make_pair(outcome, files.Contents(kPath));
  };
  const auto [whole, written] = run(-1);
  ASSERT_EQ(whole.status, 0) << whole.errors;
  std::vector<std::size_t> fields;
  const auto add = [&](const std::string&, std::size_t at) {
    fields.push_back(at);
  };
  testing::ForEachTextureField(original, add);
  testing::ForEachFlatField(original, add);
  int stoppedInFlats = 0;
  for (long long cut = 0;; cut += 29) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
    const auto [outcome, file] = run(cut);
    if (outcome.status == 0) break;
    ASSERT_EQ(outcome.errorLine(), "WRITE ERROR ON WAD FILE");
    ASSERT_EQ(file.size(), original.size());
    std::string expected = original;
    for (const std::size_t at : fields) {
      const std::string name = file.substr(at, 8);
      EXPECT_TRUE(name == original.substr(at, 8) ||
                  name == written.substr(at, 8))
          << "field at " << at;
      expected.replace(at, 8, name);
    }
    EXPECT_TRUE(file == expected) << "a byte outside the fields changed";
    stoppedInFlats += outcome.errors.find(" flat field") != std::string::npos;
  }
  EXPECT_GT(stoppedInFlats, 0) << "no cut fell in a level's flats";
}

}  // namespace
}  // namespace kv
