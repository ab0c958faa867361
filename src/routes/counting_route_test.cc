// SPDX-License-Identifier: GPL-2.0-or-later
#include "routes/counting_route.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/collecting_route.h"
#include "support/walked_bytes.h"

namespace kv {
namespace {

// A name's 8 bytes, NUL-filled.
std::string Name(const std::string& name) {
  std::string field = name;
  field.resize(kTextureNameWidth, '\0');
  return field;
}

std::string Shown(const std::array<std::uint8_t, kTextureNameWidth>& field) {
  const std::string bytes(field.begin(), field.end());
  return bytes.substr(0, bytes.find('\0'));
}

// Each change as "FOUND>SUBSTITUTE:fields".
std::vector<std::string> Rows(const LevelChanges& level) {
  std::vector<std::string> rows;
  for (const NameChange& change : level.changes) {
    rows.push_back(Shown(change.found) + ">" + Shown(change.substitute) + ":" +
                   std::to_string(change.fields));
  }
  return rows;
}

using testing::WalkedBytes;

// As long as a stretch of the walk's may be, one window's.
constexpr std::size_t kWindow = 1 << 18;

class CountingRouteTest : public ::testing::Test {
 protected:
  // A file of size bytes holding, from 0, the given names one after
  // another, 8 bytes each, and dots after them; two level markers.
  void MakeFile(std::size_t size, const std::vector<std::string>& names) {
    file.assign(size, '.');
    for (std::size_t i = 0; i < names.size(); ++i) {
      file.replace(8 * i, 8, Name(names[i]));
    }
    directory.entries = {{0, 0, Name("E1M1"), 0}, {0, 0, Name("MAP07"), 1}};
  }

  LevelLump Level(int marker, std::int64_t size) const {
    return {marker + 1, 0, size, static_cast<std::size_t>(marker), 0, {}};
  }

  void CountFieldsOfTwoLevels(ChangeDetail detail);

  std::string file;
  WadDirectory directory;
};

// A field written with the name it held is no change; the others count, in
// every window of the lump, level by level, and by pair of names where
// asked, ordered by the name found, then its substitute.
TEST_F(CountingRouteTest, CountsTheFieldsWhoseBytesChanged) {
  for (const ChangeDetail detail :
       {ChangeDetail::kNamePairs, ChangeDetail::kFieldsOnly}) {
    CountFieldsOfTwoLevels(detail);
  }
}

void CountingRouteTest::CountFieldsOfTwoLevels(ChangeDetail detail) {
  const bool byName = detail == ChangeDetail::kNamePairs;
  SCOPED_TRACE(byName ? "by name" : "fields only");
  MakeFile(kWindow + 1024,
           {"STARTAN3", "BROWN1", "STARTAN3", "SW1VINE", "BROWN1"});
  testing::CollectingRoute collected;
  ChangeTally tally;
  CountingRoute route(collected, directory, tally, detail);

  const LevelLump first = Level(0, kWindow + 1024);
  route.BeginMap(first);
  WalkedBytes firstWindow(file, 0, kWindow);
  firstWindow.Write(0, Name("TEKWALL1"))
      .Write(8, Name("BROWN1"))  // drawn for itself
      .Write(16, Name("TEKWALL1"))
      .Write(24, Name("SW1BRN1"))
      .Write(32, Name("STONE2"));
  route.TakeWalked(firstWindow.Stretch());
  // Dots in the next window are no table name, but what counts is only
  // whether the bytes changed.
  WalkedBytes secondWindow(file, kWindow, 1024);
  secondWindow.Write(8, Name("STONE2")).Write(16, "........");
  route.TakeWalked(secondWindow.Stretch());
  route.FinishMap(first);

  const LevelLump second = Level(1, 40);
  route.BeginMap(second);
  WalkedBytes secondLevel(file, 0, 40);
  secondLevel.Write(0, Name("STARTAN3")).Write(8, Name("STARG3"));
  route.TakeWalked(secondLevel.Stretch());
  route.FinishMap(second);
  route.Finish();

  ASSERT_EQ(tally.levels.size(), 2u);
  EXPECT_EQ(tally.levels[0].level, "E1M1");
  EXPECT_EQ(tally.levels[0].fieldsChanged, 5u);
  EXPECT_EQ(tally.levels[1].level, "MAP07");
  EXPECT_EQ(tally.levels[1].fieldsChanged, 1u);
  EXPECT_EQ(tally.fieldsChanged, 6u);
  const std::vector<std::string> firstRows = {
      "........>STONE2:1", "BROWN1>STONE2:1", "STARTAN3>TEKWALL1:2",
      "SW1VINE>SW1BRN1:1"};
  const std::vector<std::string> secondRows = {"BROWN1>STARG3:1"};
  EXPECT_EQ(Rows(tally.levels[0]),
            byName ? firstRows : std::vector<std::string>{});
  EXPECT_EQ(Rows(tally.levels[1]),
            byName ? secondRows : std::vector<std::string>{});

  // The chosen route got every call and byte as it would alone.
  const std::string window = std::to_string(kWindow);
  const std::string lumpEnd = std::to_string(kWindow + 1024);
  EXPECT_EQ(collected.calls,
            (std::vector<std::string>{
                "begin 1", std::string("take 0 ").append(window),
                std::string("take ").append(window).append(" ").append(lumpEnd),
                "finish 1", "begin 2", "take 0 40", "finish 2", "finish"}));
  EXPECT_TRUE(collected.walked ==
              firstWindow.bytes() + secondWindow.bytes() + secondLevel.bytes());
}

// However many pairs a level holds, each is counted once with all its
// fields.
TEST_F(CountingRouteTest, CountsManyPairsOfOneLevel) {
  constexpr int kPairs = 1500;
  MakeFile(8 * 2 * kPairs, {});
  testing::CollectingRoute collected;
  ChangeTally tally;
  CountingRoute route(collected, directory, tally, ChangeDetail::kNamePairs);
  const LevelLump level = Level(0, 8 * 2 * kPairs);
  route.BeginMap(level);
  WalkedBytes walked(file, 0, 8 * 2 * kPairs);
  char name[16];
  for (int field = 0; field < 2 * kPairs; ++field) {
    // Pair p in fields p and p + kPairs.
    std::snprintf(name, sizeof name, "N%07d", field % kPairs);
    walked.Write(8 * field, name);
  }
  route.TakeWalked(walked.Stretch());
  route.FinishMap(level);
  ASSERT_EQ(tally.levels.size(), 1u);
  const std::vector<NameChange>& changes = tally.levels[0].changes;
  ASSERT_EQ(changes.size(), static_cast<std::size_t>(kPairs));
  for (int p = 0; p < kPairs; ++p) {
    std::snprintf(name, sizeof name, "N%07d", p);
    EXPECT_EQ(Shown(changes[p].found), "........");
    EXPECT_EQ(Shown(changes[p].substitute), name);
    EXPECT_EQ(changes[p].fields, 2u) << name;
  }
  EXPECT_EQ(tally.fieldsChanged, 2u * kPairs);
}

// What the chosen route could not take never reached a file, and a level
// it did not finish is not in the tally.
TEST_F(CountingRouteTest, CountsOnlyWhatTheRouteTook) {
  class RefusingRoute : public testing::CollectingRoute {
   public:
    void TakeWalked(const WalkedStretch&) override {
      throw std::runtime_error("the disk is full");
    }
  } refusing;
  MakeFile(64, {"STARTAN3"});
  ChangeTally tally;
  CountingRoute route(refusing, directory, tally, ChangeDetail::kNamePairs);
  const LevelLump level = Level(0, 60);
  route.BeginMap(level);
  WalkedBytes walked(file, 0, 60);
  walked.Write(0, Name("TEKWALL1"));
  EXPECT_THROW(route.TakeWalked(walked.Stretch()), std::runtime_error);
  EXPECT_TRUE(tally.levels.empty());
  EXPECT_EQ(tally.fieldsChanged, 0u);
  ASSERT_TRUE(tally.unfinished);
  EXPECT_EQ(tally.unfinished->level, "E1M1");
  EXPECT_EQ(tally.unfinished->fieldsChanged, 0u);
}

// A level that a fault stops in the middle: what the route took of it so
// far, the fields of a stretch it took in part that it says stand among
// them, is the tally's unfinished level, and no finished one.
TEST_F(CountingRouteTest, ALevelStoppedPartWayCountsWhatTheRouteTookOfIt) {
  class CuttingRoute : public testing::CollectingRoute {
   public:
    void TakeWalked(const WalkedStretch& stretch) override {
      if (stretch.offset == 0) return;  // the first window, taken whole
      throw PartlyTakenFault(UserFault("WRITE ERROR ON WAD FILE"), 3);
    }
  } cutting;
  MakeFile(kWindow + 1024, {"STARTAN3", "BROWN1", "STARTAN3"});
  ChangeTally tally;
  CountingRoute route(cutting, directory, tally, ChangeDetail::kFieldsOnly);
  const LevelLump level = Level(1, kWindow + 1024);
  route.BeginMap(level);
  WalkedBytes firstWindow(file, 0, kWindow);
  firstWindow.Write(0, Name("TEKWALL1")).Write(8, Name("BROWN1"));  // itself
  route.TakeWalked(firstWindow.Stretch());
  WalkedBytes secondWindow(file, kWindow, 1024);
  secondWindow.Write(0, Name("STONE2"))
      .Write(8, "........")  // drawn for itself
      .Write(16, Name("STONE3"))
      .Write(24, Name("STONE4"));  // not taken
  EXPECT_THROW(route.TakeWalked(secondWindow.Stretch()), PartlyTakenFault);
  EXPECT_TRUE(tally.levels.empty());
  ASSERT_TRUE(tally.unfinished);
  EXPECT_EQ(tally.unfinished->level, "MAP07");
  EXPECT_EQ(tally.unfinished->fieldsChanged, 3u);
}

}  // namespace
}  // namespace kv
