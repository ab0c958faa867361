// SPDX-License-Identifier: GPL-2.0-or-later
// Two runs on one WAD at once, against files in memory that lock as
// flock(2) does: a run that writes the WAD holds it alone, one that only
// reads it shares it, and a run that finds it held the other way is
// refused before it reads a byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/fault.h"
#include "run/run_driver.h"
#include "support/memory_file_system.h"
#include "support/program_runner.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::Sidedef;
using testing::WadBuilder;

constexpr char kWad[] = "GAME.WAD";
constexpr char kCommandTail[] = "-LS11 -LE13 GAME.WAD";
constexpr char kInUse[] =
    "kvellan6: WAD FILE IS IN USE: another program holds a lock on "
    "GAME.WAD\n";

// Three levels of names the table knows, so that every level is rewritten.
std::string GameWad() {
  WadBuilder builder;
  for (const char* level : {"E1M1", "E1M2", "E1M3"}) {
    builder.AddLevel(level, {{.upper = "STARTAN3", .lower = "SW1BRN1"},
                             {},
                             {.middle = "BROWN1"},
                             {.lower = "DOOR1"}});
  }
  return builder.Build();
}

Options InPlace(TimeOfDay seed) {
  Options options;
  options.seed = seed;
  return options;
}

Options Into(const std::string& output, TimeOfDay seed) {
  Options options = InPlace(seed);
  options.output = output;
  return options;
}

struct Outcome {
  int status = -1;
  std::string errorLine;
  std::string errors;
};

Outcome RunOn(MemoryFileSystem& files, const Options& options,
              const std::string& commandTail = kCommandTail) {
  testing::ProgramRunner runner(files);
  runner.clock.Set({});
  const testing::ProgramOutcome run = runner.Run(commandTail, options);
  return {run.status, run.errorLine(), run.errors};
}

// Every file as a run alone leaves it, from the WAD as it was.
std::vector<std::string> AloneContents(const Options& options) {
  MemoryFileSystem files;
  files.Add(kWad, GameWad());
  EXPECT_EQ(RunOn(files, options).status, 0);
  std::vector<std::string> contents;
  for (const std::string& path : files.Paths()) {
    contents.push_back(path + ": " + files.Contents(path));
  }
  return contents;
}

std::vector<std::string> ContentsOf(const MemoryFileSystem& files) {
  std::vector<std::string> contents;
  for (const std::string& path : files.Paths()) {
    contents.push_back(path + ": " + files.Contents(path));
  }
  return contents;
}

// The second run starts when the first has read the WAD, checked every
// level and is about to write its first byte, into the WAD or its PWAD. Two
// runs in place, or one in place beside one into a PWAD, used to splice the
// halves of two draws into names no engine knows; now the second is
// refused at once, reading nothing, and the first ends as it would alone.
// Two runs that only read the WAD both go ahead.
TEST(RunsAtOnceTest, ASecondRunWhileTheFirstIsBetweenItsReadAndItsWrite) {
  const TimeOfDay first{12, 0, 0, 50};
  const TimeOfDay second{21, 7, 30, 5};
  struct Case {
    const char* what;
    Options first;
    Options second;
    bool secondRefused;
  };
  const Case cases[] = {
      {"in place, then in place", InPlace(first), InPlace(second), true},
      {"in place, then into a PWAD", InPlace(first), Into("two.wad", second),
       true},
      {"into a PWAD, then in place", Into("one.wad", first), InPlace(second),
       true},
      {"into two PWADs", Into("one.wad", first), Into("two.wad", second),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    files.Add(kWad, GameWad());
    std::optional<Outcome> secondRun;
    int secondReads = -1;
    files.RunBeforeNextWrite([&] {
      const int readsBefore = files.readCalls();
      secondRun = RunOn(files, c.second);
      secondReads = files.readCalls() - readsBefore;
    });
    const Outcome firstRun = RunOn(files, c.first);
    ASSERT_TRUE(secondRun) << "the first run wrote nothing";
    EXPECT_EQ(firstRun.status, 0) << firstRun.errors;

    std::vector<std::string> expected = AloneContents(c.first);
    if (c.secondRefused) {
      EXPECT_EQ(secondRun->status, 1);
      EXPECT_EQ(secondRun->errorLine, "WAD FILE IS IN USE");
      EXPECT_EQ(secondRun->errors, kInUse);
      EXPECT_EQ(secondReads, 0);
    } else {
      EXPECT_EQ(secondRun->status, 0) << secondRun->errors;
      // The second PWAD is the one it makes alone.
      for (const std::string& file : AloneContents(c.second)) {
        if (file.starts_with("two.wad: ")) expected.push_back(file);
      }
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(ContentsOf(files), expected);
    EXPECT_EQ(files.openFiles(), 0);
  }
}

// Another program that holds the WAD, as flock(1) or another run holds it:
// a shared lock keeps runs in place off and lets runs into a PWAD read; an
// exclusive one keeps every run off. A refused run reads nothing and begins
// no output; the lock is let go when the holder closes the file.
TEST(RunsAtOnceTest, AWadHeldByAnotherProgramIsRefusedAtOnceOrShared) {
  struct Case {
    FileLock held;
    bool output;
    bool refused;
  };
  const Case cases[] = {
      {FileLock::kShared, false, true},
      {FileLock::kShared, true, false},
      {FileLock::kExclusive, false, true},
      {FileLock::kExclusive, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.held == FileLock::kShared ? "shared" : "alone") +
                 (c.output ? ", into a PWAD" : ", in place"));
    MemoryFileSystem files;
    const std::string wad = GameWad();
    files.Add(kWad, wad);
    std::unique_ptr<File> holder = files.Open(kWad, FileAccess::kRead);
    holder->Lock(c.held);
    const Options options =
        c.output ? Into("random.wad", {12, 0, 0, 50}) : InPlace({12, 0, 0, 50});
    const Outcome run = RunOn(files, options);
    if (c.refused) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.errorLine, "WAD FILE IS IN USE");
      EXPECT_EQ(run.errors, kInUse);
      EXPECT_EQ(files.readCalls(), 0);
      EXPECT_EQ(files.outputCalls(), 0);
      EXPECT_EQ(files.Paths(), std::vector<std::string>{kWad});
      EXPECT_TRUE(files.Contents(kWad) == wad);
    } else {
      EXPECT_EQ(run.status, 0) << run.errors;
    }
    holder->Close();
    EXPECT_EQ(RunOn(files, options).status, 0);
    EXPECT_EQ(files.openFiles(), 0);
  }
}

std::string Game() {
  return WadBuilder()
      .AddTextureLump("TEXTURE1",
                      {"AASTINKY", "STARTAN3", "STARTAN2", "SW1BRN1", "SW2BRN1",
                       "BROWN1", "BROWN96", "DOOR1", "DOOR3"})
      .Build();
}

// The game named with --iwad is locked shared while its textures are read:
// one held alone by another program is refused with a message of its own,
// one shared is read.
TEST(RunsAtOnceTest, TheGameIsReadUnlessAnotherProgramHoldsItAlone) {
  for (const FileLock held : {FileLock::kShared, FileLock::kExclusive}) {
    MemoryFileSystem files;
    files.Add(kWad, GameWad());
    files.Add("game.wad", Game());
    std::unique_ptr<File> holder = files.Open("game.wad", FileAccess::kRead);
    holder->Lock(held);
    Options options = Into("random.wad", {12, 0, 0, 50});
    options.iwad = "game.wad";
    const Outcome run = RunOn(files, options);
    if (held == FileLock::kShared) {
      EXPECT_EQ(run.status, 0) << run.errors;
      continue;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errorLine, "IWAD FILE IS IN USE");
    EXPECT_EQ(run.errors,
              "kvellan6: IWAD FILE IS IN USE: another program holds a lock "
              "on game.wad\n");
    EXPECT_EQ(files.outputCalls(), 0);
  }
}

// A WAD rewritten in place over itself as its game, by its own name or
// another, is not locked against the run that holds it: its lists are read
// through the open WAD, as from a copy of it.
TEST(RunsAtOnceTest, AWadThatIsItsOwnGameIsNotLockedAgainstItself) {
  std::string wad =
      WadBuilder()
          .AddTextureLump("TEXTURE1",
                          {"AASTINKY", "STARTAN3", "STARTAN2", "DOOR1"})
          .AddLevel("MAP01", {{.upper = "STARTAN3", .lower = "DOOR1"}})
          .Build();
  MemoryFileSystem copy;
  copy.Add(kWad, wad);
  copy.Add("copy.wad", wad);
  Options options = InPlace({12, 0, 0, 50});
  options.iwad = "copy.wad";
  ASSERT_EQ(RunOn(copy, options, "-LS11 -LE11 GAME.WAD").status, 0);
  for (const std::string game : {kWad, "link.wad"}) {
    SCOPED_TRACE(game);
    MemoryFileSystem files;
    files.Add(kWad, wad);
    files.AddHardLink(kWad, "link.wad");
    options.iwad = game;
    const Outcome run = RunOn(files, options, "-LS11 -LE11 GAME.WAD");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(files.Contents(kWad), copy.Contents(kWad));
  }
}

}  // namespace
}  // namespace kv
