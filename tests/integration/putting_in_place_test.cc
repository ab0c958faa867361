// SPDX-License-Identifier: GPL-2.0-or-later
// The built tool putting a PWAD and its report in place (-o OUT --report
// FILE) while a signal comes: strace(1) sends it one as it enters each call
// of each step, the flush of a file or its folder, the link and the
// rename, so that every moment of putting the two files in place is hit.
// Built with the sanitizers, the tool under test is theirs too, and any
// freed memory a signal's undo touched would be reported.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "spawned_tool.h"
#include "support/scratch_directory.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using testing::Sidedef;

constexpr char kStrace[] = "/usr/bin/strace";
constexpr char kWad[] = "game.wad";
constexpr char kOutput[] = "out.wad";
constexpr char kReport[] = "report.tsv";
constexpr char kEarlier[] = "PWAD of an earlier run";
// A report is never written over a WAD, so the earlier one is a table.
constexpr char kEarlierReport[] = "level\tfound\tsubstitute\tfields\n";

std::string TwoLevels() {
  testing::WadBuilder builder("PWAD");
  for (const char* level : {"E1M1", "E1M2"}) {
    builder.AddLevel(level, {Sidedef{.upper = "STARTAN3", .lower = "BROWN1"},
                             Sidedef{}, Sidedef{.middle = "SW1BRN1"}});
  }
  return builder.Build();
}

// The system calls of each step of putting a file in place, as strace names
// them: the flush of the file and of its folder, the link of an unnamed
// file to its name, the rename over a file that is there.
const char* const kSteps[] = {"fsync", "linkat", "rename,renameat,renameat2"};

// The words that run the tool under strace with these options. A tool built
// with the sanitizers runs there without its leak check, which cannot work
// under ptrace; the untraced runs keep it.
std::vector<std::string> UnderStrace(const std::vector<std::string>& options) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::vector<std::string> words = {
      "/usr/bin/env",
      std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0",
      kStrace, "-f"};
  words.insert(words.end(), options.begin(), options.end());
  return words;
}

class PuttingInPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access(kStrace, X_OK) != 0) {
      GTEST_SKIP() << "without " << kStrace << " (Debian package strace)";
    }
    fs::create_directories(folder);
    const ToolResult traced =
        SpawnTool({"--version"}, folder, scratch / "stdout", scratch / "stderr",
                  UnderStrace({"-o", "/dev/null"}));
    if (traced.status != 0) {
      GTEST_SKIP() << "strace cannot trace here: " << traced.errors;
    }
    // What a run that nothing stops puts in place.
    Lay(false);
    const ToolResult whole = Run({});
    ASSERT_EQ(whole.status, 0) << whole.errors;
    pwad = ReadFile(folder / kOutput);
    report = ReadFile(folder / kReport);
  }

  // The WAD alone in the folder, or with an earlier OUT and report.
  void Lay(bool earlier) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / kWad, std::ios::binary) << TwoLevels();
    if (earlier) {
      std::ofstream(folder / kOutput, std::ios::binary) << kEarlier;
      std::ofstream(folder / kReport, std::ios::binary) << kEarlierReport;
    }
  }

  ToolResult Run(const std::vector<std::string>& runner) {
    return SpawnTool({"--seed", "12:00:00.00", "-o", kOutput, "--report",
                      kReport, "--levels", "E1M1-E1M2", kWad},
                     folder, scratch / "stdout", scratch / "stderr", runner);
  }

  // Every name in the folder, with its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      files[entry.path().filename().string()] = ReadFile(entry.path());
    }
    return files;
  }

  // What a run that signal stopped as it entered the nth call of a step
  // left: the WAD as it was, OUT and the report each as before or whole,
  // the report only after OUT, and no temporary file, but for the one a
  // SIGKILL leaves between the link and the rename over a file there, which
  // is whole.
  void ExpectWhatTheSignalLeaves(
      int signal, bool earlier,
      const std::map<std::string, std::string>& left) {
    EXPECT_EQ(left.at(kWad), TwoLevels());
    const auto state = [&](const char* name, const std::string& whole,
                           std::string_view before) {
      const auto found = left.find(name);
      if (found == left.end()) return earlier ? "lost" : "before";
      if (found->second == whole) return "whole";
      return earlier && found->second == before ? "before" : "damaged";
    };
    const std::string output = state(kOutput, pwad, kEarlier);
    const std::string reportState = state(kReport, report, kEarlierReport);
    EXPECT_NE(output, "lost");
    EXPECT_NE(output, "damaged");
    EXPECT_NE(reportState, "lost");
    EXPECT_NE(reportState, "damaged");
    if (reportState == "whole") {
      EXPECT_EQ(output, "whole");
    }
    for (const auto& [name, bytes] : left) {
      if (name == kWad || name == kOutput || name == kReport) continue;
      const bool ofOutput = name.starts_with(".out.wad.kvellan6-");
      const bool ofReport = name.starts_with(".report.tsv.kvellan6-");
      EXPECT_TRUE(signal == SIGKILL && earlier && (ofOutput || ofReport))
          << name << " was left";
      EXPECT_TRUE(bytes == (ofOutput ? pwad : report)) << name << " is torn";
    }
  }

  const testing::ScratchDirectory directory{"kvellan6-in-place"};
  const fs::path& scratch = directory.path();
  const fs::path folder = scratch / "run";
  std::string pwad;
  std::string report;
};

TEST_F(PuttingInPlaceTest, ASignalAtEveryStepLeavesEachFileAsBeforeOrWhole) {
  for (const int signal : {SIGTERM, SIGKILL}) {
    for (const bool earlier : {false, true}) {
      for (const char* step : kSteps) {
        int hit = 0;
        for (int call = 1; call <= 8; ++call) {
          SCOPED_TRACE(std::string(sigabbrev_np(signal)) + " at call " +
                       std::to_string(call) + " of " + step +
                       (earlier ? ", over earlier files" : ", new files"));
          Lay(earlier);
          const ToolResult run = Run(UnderStrace(
              {"-o", "/dev/null", "-e", std::string("trace=") + step, "-e",
               std::string("inject=") + step + ":signal=" +
                   sigabbrev_np(signal) + ":when=" + std::to_string(call)}));
          EXPECT_EQ(run.errors.find("Sanitizer"), std::string::npos)
              << run.errors;
          EXPECT_EQ(run.errors.find("runtime error"), std::string::npos)
              << run.errors;
          if (run.signal == 0) {
            // Past the step's last call: the run went well.
            EXPECT_EQ(run.status, 0) << run.errors;
            break;
          }
          ++hit;
          EXPECT_EQ(run.signal, signal);
          ExpectWhatTheSignalLeaves(signal, earlier, Files());
        }
        // Each step is taken at least once for each file; a rename only
        // over a file that is there.
        const bool renames = std::string(step).starts_with("rename");
        EXPECT_EQ(hit >= 1, !renames || earlier) << step;
      }
    }
  }
}

// Where OUT and the report are not there yet, each is linked straight to
// its name, and even a SIGKILL leaves no temporary file at any step.
TEST_F(PuttingInPlaceTest, NewFilesAreLinkedToTheirNamesWithoutARename) {
  const int unnamed =
      ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (unnamed < 0) {
    GTEST_SKIP() << "the file system of " << folder
                 << " makes no unnamed files (O_TMPFILE)";
  }
  ::close(unnamed);
  Lay(false);
  const fs::path trace = scratch / "trace";
  const ToolResult run = Run(UnderStrace(
      {"-o", trace.string(), "-e", "trace=rename,renameat,renameat2,linkat"}));
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string calls = ReadFile(trace);
  EXPECT_EQ(calls.find("rename"), std::string::npos) << calls;
  EXPECT_NE(calls.find("\"out.wad\""), std::string::npos) << calls;
  EXPECT_NE(calls.find("\"report.tsv\""), std::string::npos) << calls;
}

}  // namespace
}  // namespace kv
