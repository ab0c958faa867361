// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/report_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/fault.h"
#include "platform/posix_file_system.h"
#include "run/change_report.h"
#include "support/memory_file_system.h"
#include "support/scratch_directory.h"

namespace kv {
namespace {

// The WAD and the game stand in folders, while the output and the report are bare names.
// FolderAndName gives a bare name the folder ".", so these two share a folder and differ only in
// their last part.
constexpr char kWad[] = "maps/GAME.WAD";
constexpr char kGame[] = "games/doom2.wad";
constexpr char kOutput[] = "random.wad";
constexpr char kReport[] = "changes.tsv";
constexpr char kEarlierReport[] = "the table of an earlier run";

// One level with one change of 4 fields. The total is filled in by hand and has to agree with the
// change's own 4.
ChangeTally OneChange() {
  ChangeTally tally;
  NameChange change{
      {'B', 'R', 'O', 'W', 'N', '1'}, {'S', 'T', 'O', 'N', 'E'}, 4};
  tally.levels = {{"MAP01", {change}}};
  tally.fieldsChanged = 4;
  return tally;
}

// The braces fill ReportPaths by position: report, WAD, IWAD, output. All four come from text, so
// two of them swapped would still compile.
ReportPaths PathsFor(const std::string& report) {
  return {report, kWad, kGame, kOutput};
}

// The refusal a report's path gets, or nothing where it is begun.
std::optional<std::string> Refusal(FileSystem& files,
                                   const ReportPaths& paths) {
  try {
    // The constructor alone makes the checks and begins the file. The object dies unwritten at the
    // end of the block, so a path that is accepted is left as it was and one file system can serve
    // many cases.
    ReportFile report(files, paths);
  } catch (const UserFault& fault) {
    return fault.what();
  }
  return std::nullopt;
}

// GoogleTest builds the fixture anew for each test, so files added in one are not seen by another.
class ReportFileTest : public ::testing::Test {
 protected:
  ReportFileTest() {
    files.Add(kWad, "PWAD of the maps");
    files.Add(kGame, "IWAD of the game");
    files.SetReadOnly(kGame);
  }
  MemoryFileSystem files;
};

TEST_F(ReportFileTest, TakesTheReportsPlaceOnlyOnceWritten) {
  // The order matters: the first pass needs a path with no report yet, and it leaves one behind,
  // which the second replaces with the earlier text.
  for (const bool earlier : {false, true}) {
    if (earlier) files.Add(kReport, kEarlierReport);
    {
      ReportFile report(files, PathsFor(kReport));
      // Begun, not yet in place.
      if (earlier) {
        EXPECT_EQ(files.Contents(kReport), kEarlierReport);
      }
      report.Write(OneChange());
    }
    EXPECT_EQ(files.Contents(kReport), ChangeReportText(OneChange()));
    // The whole listing is compared, so a temporary file left beside the report would show up as a
    // fourth path.
    EXPECT_EQ(files.Paths(), (std::vector<std::string>{kReport, kGame, kWad}));
  }
}

TEST_F(ReportFileTest, OneNotWrittenLeavesThePathAsItWas) {
  files.Add(kReport, kEarlierReport);
  { ReportFile report(files, PathsFor(kReport)); }
  EXPECT_EQ(files.Contents(kReport), kEarlierReport);
  EXPECT_EQ(files.Paths(), (std::vector<std::string>{kReport, kGame, kWad}));
}

// Every file the run reads or writes, by any name, and a WAD that stands
// there, a game's or one of maps, are refused; any other file is replaced.
TEST_F(ReportFileTest, IsNoneOfTheRunsFilesAndNoWad) {
  files.AddSymbolicLink("link-to-wad", kWad);
  files.AddHardLink(kGame, "second-name-of-game");
  files.Add("other.wad", "IWAD of another game");
  files.Add("short.wad", "IWA");
  files.Add("earlier.wad", "PWAD of an earlier run");
  files.Add("earlier.tsv", "level\tfound\tsubstitute\tfields\n");
  // The WAD and the game would also be refused as WADs, but the checks for the run's own files
  // come first and give the more exact text. "IWA" is one byte short of a WAD's four-byte mark, so
  // that file may be replaced.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {kWad, "REPORT FILE IS THE WAD ITSELF"},
      {"link-to-wad", "REPORT FILE IS THE WAD ITSELF"},
      {kGame, "REPORT FILE IS THE IWAD"},
      {"second-name-of-game", "REPORT FILE IS THE IWAD"},
      // The output not yet made: the report would take its place, or it
      // the report's.
      {kOutput, "REPORT FILE IS THE OUTPUT FILE"},
      {"other.wad", "REPORT FILE IS A WAD"},
      {"earlier.wad", "REPORT FILE IS A WAD"},
      {"short.wad", std::nullopt},
      {"earlier.tsv", std::nullopt},
      {"maps/changes.tsv", std::nullopt},
  };
  for (const auto& [report, refusal] : cases) {
    EXPECT_EQ(Refusal(files, PathsFor(report)), refusal) << report;
  }
  // Without -o and --iwad there is nothing else to be.
  EXPECT_EQ(Refusal(files, {kOutput, kWad, std::nullopt, std::nullopt}),
            std::nullopt);
  // With no IWAD named, the same path passes the identity checks and is stopped by what the file
  // holds.
  EXPECT_EQ(Refusal(files, {kGame, kWad, std::nullopt, std::nullopt}),
            "REPORT FILE IS A WAD");
  EXPECT_EQ(files.Contents(kWad), "PWAD of the maps");
  EXPECT_EQ(files.Contents("other.wad"), "IWAD of another game");
  EXPECT_EQ(files.Contents("earlier.wad"), "PWAD of an earlier run");
}

TEST_F(ReportFileTest, FaultsAreTheReportsOwnWithTheSystemsReason) {
  files.AddDirectory("shut");
  files.SetReadOnly("shut");
  files.AddDirectory("folder");
  EXPECT_EQ(Refusal(files, PathsFor("shut/changes.tsv")),
            "CANNOT WRITE REPORT FILE");
  EXPECT_EQ(Refusal(files, PathsFor("folder")), "CANNOT WRITE REPORT FILE");
  // Refusal keeps only the fault's text, so the report is begun again here to reach the fault
  // nested inside.
  try {
    ReportFile report(files, PathsFor("shut/changes.tsv"));
  } catch (const UserFault& fault) {
    EXPECT_THROW(std::rethrow_if_nested(fault), FileOpenFault);
  }
  // A write, the flush or the rename that fails leaves the earlier report.
  for (int step = 1; step <= 3; ++step) {
    files.Add(kReport, kEarlierReport);
    ReportFile report(files, PathsFor(kReport));
    // Set only once the report is begun, so the count covers Write alone: 0 fails the write
    // itself, 1 the flush and 2 the rename.
    files.FailOutputAfter(step - 1);
    try {
      report.Write(OneChange());
      ADD_FAILURE() << "written with step " << step << " failing";
    } catch (const UserFault& fault) {
      EXPECT_STREQ(fault.what(), "WRITE ERROR ON REPORT FILE");
      EXPECT_THROW(std::rethrow_if_nested(fault), FileWriteFault);
    }
    // Reset before the next pass, which begins its report outside the try block.
    files.FailOutputAfter(-1);
    EXPECT_EQ(files.Contents(kReport), kEarlierReport) << step;
  }
}

// On disk a path of the output not yet made is refused under another
// spelling of its folder too.
TEST(ReportFileOnDiskTest, IsNotTheOutputUnderAnotherName) {
  testing::ScratchDirectory scratch;
  const std::string folder = scratch.path().string();
  const std::string wad = folder + "/maps.wad";
  // The unnamed stream closes at the end of this statement, so the bytes are on disk before any
  // check reads them.
  std::ofstream(wad) << "PWAD of the maps";
  PosixFileSystem files;
  const std::string output = folder + "/random.wad";
  // Only the first spelling equals the output as text. "/./random.wad" splits into the folder
  // ending in "/." and "random.wad", so the names match and the file system is asked whether the
  // two folders are one.
  for (const std::string& report :
       {output, folder + "/./random.wad", folder + "//random.wad"}) {
    EXPECT_EQ(Refusal(files, {report, wad, std::nullopt, output}),
              "REPORT FILE IS THE OUTPUT FILE")
        << report;
  }
  EXPECT_EQ(Refusal(files, {folder + "/report.tsv", wad, std::nullopt, output}),
            std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(folder + "/report.tsv"));
  // The one entry is maps.wad: neither the refused reports nor the one begun and dropped left a
  // file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace kv
