// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "run/run_driver.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "support/scripted_terminal.h"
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
};

// The job on a WAD in memory whose reads or writes start failing after a
// number of calls, as a failing disk would.
Outcome RunFailingAfter(bool reads, int calls) {
  MemoryFileSystem files;
  files.Add(kPath, NineLevels());
  if (reads) {
    files.FailReadsAfter(calls);
  } else {
    files.FailWritesAfter(calls);
  }
  FixedClock clock(TimeOfDay{8, 30, 0, 0});
  testing::ScriptedTerminal terminal;
  std::ostringstream help, errors;
  Platform platform{help, errors, files, clock,
                    [&terminal] { return terminal.Lend(); }};
  const int status = RunProgram(kCommandTail, platform);
  std::string errorLine = terminal.flushed->RowText(11).substr(22, 40);
  errorLine.erase(errorLine.find_last_not_of(' ') + 1);
  EXPECT_EQ(files.openFiles(), 0);
  return {status, errorLine, files.Contents(kPath)};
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

}  // namespace
}  // namespace kv
