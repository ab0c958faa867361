// SPDX-License-Identifier: GPL-2.0-or-later
// What the built tool says and leaves of Freedoom's levels, on copies of
// the WADs: the report against the fields that changed, --keep key-doors
// against a run without it, a dry run against the real one.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "spawned_tool.h"
#include "support/scratch_directory.h"
#include "support/summary_line.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr char kSeed[] = "21:07:30.05";

std::string NameAt(const std::string& wad, std::size_t at) {
  const std::string field = wad.substr(at, 8);
  return field.substr(0, field.find('\0'));
}

// "LEVEL\tFOUND\tSUBSTITUTE" to the fields changed so.
using Changes = std::map<std::string, long long>;

Changes ChangedFields(const std::string& before, const std::string& after) {
  Changes changes;
  testing::ForEachTextureField(
      before, [&](const std::string& level, std::size_t at) {
        if (before.compare(at, 8, after, at, 8) == 0) return;
        ++changes[level + "\t" + NameAt(before, at) + "\t" + NameAt(after, at)];
      });
  return changes;
}

Changes ReportedChanges(const std::string& report) {
  Changes changes;
  std::istringstream in(report);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "level\tfound\tsubstitute\tfields");
  while (std::getline(in, line)) {
    const std::size_t tab = line.rfind('\t');
    changes[line.substr(0, tab)] += std::stoll(line.substr(tab + 1));
  }
  return changes;
}

struct FreedoomWad {
  const char* name;
  long long levels;
};

void PrintTo(const FreedoomWad& wad, std::ostream* os) { *os << wad.name; }

class ChangesOnFreedoomTest : public ::testing::TestWithParam<FreedoomWad> {
 protected:
  void SetUp() override {
    installed = fs::path("/usr/share/games/doom") / GetParam().name;
    if (!fs::exists(installed)) {
      GTEST_SKIP() << installed
                   << " is missing; install Debian's freedoom package";
    }
    original = ReadFile(installed);
  }

  // A fresh copy of the WAD in the scratch folder, the only file the runs
  // may change.
  void CopyTheWad() {
    fs::copy_file(installed, copy, fs::copy_options::overwrite_existing);
  }

  // The tool run on the copy, all its levels, with these options in front.
  ToolResult Run(std::vector<std::string> options) {
    options.insert(options.end(),
                   {"--seed", kSeed, "--levels", "all", copy.string()});
    return SpawnTool(std::move(options), scratch.path(), scratch / "stdout",
                     scratch / "stderr");
  }

  const testing::ScratchDirectory scratch{"kvellan6-changes"};
  const fs::path copy = scratch / "copy.wad";
  fs::path installed;
  std::string original;
};

// The report names every field that changed in the WAD, level by level and
// name by name, and nothing else; its fields are the summary's.
TEST_P(ChangesOnFreedoomTest, ReportAgreesWithTheFieldsThatChanged) {
  CopyTheWad();
  const ToolResult run = Run({"--report", "changes.tsv"});
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto summary = testing::SummaryAtTheEndOf(run.errors);
  ASSERT_TRUE(summary) << run.errors;
  EXPECT_EQ(summary->levels, GetParam().levels);
  const Changes changed = ChangedFields(original, ReadFile(copy));
  EXPECT_EQ(ReportedChanges(ReadFile(scratch / "changes.tsv")), changed);
  long long fields = 0;
  for (const auto& [change, count] : changed) fields += count;
  EXPECT_EQ(fields, summary->fieldsChanged);
  EXPECT_GT(fields, 0);
}

// Kept, the key-coloured doors keep telling which key opens them; the rest
// of the run is the run without it, field by field.
TEST_P(ChangesOnFreedoomTest, KeepKeyDoorsLeavesEveryKeyDoorAsItWas) {
  const std::set<std::string> keyDoors = {"DOORRED",  "DOORRED2", "DOORYEL",
                                          "DOORYEL2", "DOORBLU",  "DOORBLU2"};
  CopyTheWad();
  ASSERT_EQ(Run({}).status, 0);
  const std::string plain = ReadFile(copy);
  CopyTheWad();
  const ToolResult kept = Run({"--keep", "key-doors"});
  ASSERT_EQ(kept.status, 0) << kept.errors;
  const std::string keeping = ReadFile(copy);
  int keyDoorFields = 0;
  int keyDoorsChangedWithoutKeep = 0;
  testing::ForEachTextureField(
      original, [&](const std::string&, std::size_t at) {
        const bool keyDoor = keyDoors.contains(NameAt(original, at));
        keyDoorFields += keyDoor;
        keyDoorsChangedWithoutKeep +=
            keyDoor && plain.compare(at, 8, original, at, 8) != 0;
        const std::string& expected = keyDoor ? original : plain;
        EXPECT_EQ(keeping.compare(at, 8, expected, at, 8), 0)
            << "field at " << at << " held " << NameAt(original, at);
      });
  EXPECT_GT(keyDoorFields, 0);
  EXPECT_GT(keyDoorsChangedWithoutKeep, 0);
  EXPECT_TRUE(keeping.size() == original.size());
}

// A dry run leaves the copy as it was, and its report is that of the run
// that follows with the same seed.
TEST_P(ChangesOnFreedoomTest, DryRunChangesNothingAndReportsTheRun) {
  CopyTheWad();
  const ToolResult dry = Run({"-n", "--report", "dry.tsv"});
  ASSERT_EQ(dry.status, 0) << dry.errors;
  EXPECT_TRUE(ReadFile(copy) == original) << "the dry run changed the WAD";
  const ToolResult real = Run({"--report", "real.tsv"});
  ASSERT_EQ(real.status, 0) << real.errors;
  EXPECT_EQ(ReadFile(scratch / "dry.tsv"), ReadFile(scratch / "real.tsv"));
  const auto drySummary = testing::SummaryAtTheEndOf(dry.errors);
  const auto realSummary = testing::SummaryAtTheEndOf(real.errors);
  ASSERT_TRUE(drySummary && realSummary) << dry.errors << real.errors;
  EXPECT_TRUE(drySummary->dryRun);
  EXPECT_EQ(drySummary->fieldsChanged, realSummary->fieldsChanged);
  EXPECT_EQ(drySummary->fieldsLookedAt, realSummary->fieldsLookedAt);
}

INSTANTIATE_TEST_SUITE_P(Freedoom, ChangesOnFreedoomTest,
                         ::testing::Values(FreedoomWad{"freedoom1.wad", 36},
                                           FreedoomWad{"freedoom2.wad", 32}),
                         [](const auto& info) {
                           return std::string(info.param.name)
                               .substr(0,
                                       std::string(info.param.name).find('.'));
                         });

}  // namespace
}  // namespace kv
