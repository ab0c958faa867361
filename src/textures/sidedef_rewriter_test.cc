// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/sidedef_rewriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/collecting_route.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "support/wad_builder.h"
#include "textures/random_source.h"
#include "textures/substitution_table.h"
#include "textures/texture_list.h"
#include "wad/in_place_route.h"

namespace kv {
namespace {

// The first slot whose name is exactly field, byte for byte: the one whose
// substitute the walk writes, as the original's scan found it.
std::optional<int> FirstSlotOf(const SubstitutionTable& table,
                               std::string_view field) {
  const std::vector<std::string>& names = table.sourceNames();
  const auto found = std::find(names.begin(), names.end(), field);
  if (found == names.end()) return std::nullopt;
  return static_cast<int>(found - names.begin());
}

using testing::Sidedef;
using testing::SidedefBytes;
using testing::TextureField;

// Slots of the table that the cases below name.
constexpr int kStartan3 = 71;
constexpr int kSw1brn1 = 30;
constexpr int kBrown1 = 98;
constexpr int kSw1stone = 16;
constexpr int kSw1vine = 19;
constexpr int kMarble2 = 131;

using Steps = std::vector<std::uint64_t>;

// Hears of every step of the walk.
class StepRecorder : public StepListener {
 public:
  std::uint64_t StepAt(std::uint64_t offset) override {
    steps.push_back(offset);
    return offset + 1;
  }
  std::vector<std::uint64_t> steps;
};

// Walks one lump that stands between bytes of other lumps, so that a write
// outside it shows.
class SidedefRewriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table =
        std::make_unique<SubstitutionTable>(LoadTextureNames(), random, clock);
    table->BuildSubstitutionTable();
    lookup = std::make_unique<NameLookup>(table->sourceNames());
    table->ShowTo(*lookup);
  }

  // The lump as the walk left it; checks that nothing around it changed,
  // and that the walk handed on from a read-only WAD, as to a PWAD, gives
  // the same bytes.
  std::string Walk(const std::string& lump) {
    const std::string before(100, '\xee');
    const std::string after(100, '\xdd');
    files.Add("W.WAD", before + lump + after);
    WadFile wad =
        WadFile::Open(files, "W.WAD", FileAccess::kReadWrite, "W.WAD");
    InPlaceRoute inPlace(wad);
    SidedefsLump sidedefs(wad, inPlace);
    sidedefs.Start(before.size(), lump.size());
    const std::size_t stepsBefore = recorder.steps.size();
    RewriteSidedefs(sidedefs, *lookup, recorder);
    wad.Close();
    const std::string file = files.Contents("W.WAD");
    EXPECT_EQ(file.size(), before.size() + lump.size() + after.size());
    EXPECT_EQ(file.substr(0, before.size()), before);
    EXPECT_EQ(file.substr(before.size() + lump.size()), after);
    const std::string walked = file.substr(before.size(), lump.size());

    const Steps inPlaceSteps(recorder.steps.begin() + stepsBefore,
                             recorder.steps.end());
    EXPECT_TRUE(WalkOut(before + lump + after, before.size(), lump.size(),
                        inPlaceSteps) == walked)
        << "handed on, the lump differs";
    return walked;
  }

  // The same walk from a read-only WAD, every byte handed on: the lump as
  // it was handed. Checks that the WAD is unchanged and that the walk took
  // the same steps.
  std::string WalkOut(const std::string& wadBytes, std::uint64_t offset,
                      std::uint64_t size, const Steps& inPlaceSteps) {
    MemoryFileSystem own;
    own.Add("W.WAD", wadBytes);
    own.SetReadOnly("W.WAD");
    WadFile wad = WadFile::Open(own, "W.WAD", FileAccess::kRead, "W.WAD");
    StepRecorder steps;
    testing::CollectingRoute out;
    SidedefsLump sidedefs(wad, out);
    sidedefs.Start(offset, size);
    RewriteSidedefs(sidedefs, *lookup, steps);
    wad.Close();
    EXPECT_TRUE(own.Contents("W.WAD") == wadBytes) << "the WAD changed";
    EXPECT_EQ(steps.steps, inPlaceSteps);
    return out.walked;
  }

  // The substitute of a slot; the cases need one that differs from the
  // name, so that a write shows.
  std::string Substitute(int slot) {
    const std::string& substitute = table->substituteNames()[slot];
    EXPECT_NE(substitute, table->sourceNames()[slot]) << "slot " << slot;
    return substitute;
  }

  static std::string Field(const std::string& lump, int record, int offset) {
    return lump.substr(30 * record + offset, 8);
  }

  // The steps as the lump's bytes steer them.
  static Steps StepsOf(const std::string& lump) {
    Steps steps;
    for (std::uint64_t at = 4; at < lump.size();) {
      steps.push_back(at);
      at += lump[at] != '-' || lump[at + 8] != '-' ? 60 : 30;
    }
    return steps;
  }

  // The lump as the walk should leave it: every field that a step looks up
  // in a whole record holds the substitute of the first slot of its name,
  // if it has one, and every other byte is as it was.
  std::string WalkedByTheRules(const std::string& lump) const {
    std::string walked = lump;
    for (std::uint64_t step : StepsOf(lump)) {
      const bool upper = lump[step] != '-';
      const bool lower = lump[step + 8] != '-';
      for (const auto& [field, looked] :
           {std::pair{step, upper}, std::pair{step + 8, lower},
            std::pair{step + 16, !upper && !lower}}) {
        if (!looked || field + 8 > lump.size() / 30 * 30) continue;
        const std::optional<int> slot =
            FirstSlotOf(*table, lump.substr(field, 8));
        if (slot && !table->substituteNames()[*slot].empty()) {
          walked.replace(field, 8, table->substituteNames()[*slot]);
        }
      }
    }
    return walked;
  }

  FixedClock clock{TimeOfDay{12, 0, 0, 50}};
  RandomSource random;
  std::unique_ptr<SubstitutionTable> table;
  std::unique_ptr<NameLookup> lookup;
  MemoryFileSystem files;
  StepRecorder recorder;
};

constexpr int kUpper = 4;
constexpr int kLower = 12;
constexpr int kMiddle = 20;

TEST_F(SidedefRewriterTest, UpperOnlyIsReplacedAndTheWalkEndsAfterOneStep) {
  const std::string lump =
      SidedefBytes({.upper = "STARTAN3", .lower = "-", .middle = "STARG3"});
  const std::string walked = Walk(lump);
  EXPECT_EQ(Field(walked, 0, kUpper), Substitute(kStartan3));
  EXPECT_EQ(walked.substr(kLower), lump.substr(kLower));
  // One step, 4 bytes in; the next would begin 64 bytes in, past the end.
  EXPECT_EQ(recorder.steps, Steps{4});
}

TEST_F(SidedefRewriterTest, RecordAfterATexturedOneIsPassedOver) {
  const Sidedef lowerOnly{.upper = "-", .lower = "SW1BRN1"};
  const std::string lump = SidedefBytes(lowerOnly) + SidedefBytes(lowerOnly) +
                           SidedefBytes(lowerOnly);
  const std::string walked = Walk(lump);
  // Records 1 and 3 get the same substitute; record 2 is never read.
  EXPECT_EQ(Field(walked, 0, kLower), Substitute(kSw1brn1));
  EXPECT_EQ(walked.substr(30, 30), lump.substr(30, 30));
  EXPECT_EQ(Field(walked, 2, kLower), Substitute(kSw1brn1));
  EXPECT_EQ(recorder.steps, (Steps{4, 64}));
}

TEST_F(SidedefRewriterTest, MiddleCountsOnlyWhenUpperAndLowerAreEmpty) {
  const std::string lump =
      SidedefBytes({.upper = "STARTAN3", .lower = "-", .middle = "BROWN1"}) +
      SidedefBytes({.middle = "STARTAN3"}) +
      SidedefBytes({.upper = "-", .lower = "-", .middle = "BROWN1"}) +
      SidedefBytes({.upper = "-", .lower = "-", .middle = "-"});
  const std::string walked = Walk(lump);
  EXPECT_EQ(Field(walked, 0, kMiddle), TextureField("BROWN1"));
  EXPECT_EQ(walked.substr(30, 30), lump.substr(30, 30));
  // The middle-only step reads the next record's offsets and lands on its
  // upper texture, so both of the last two records are walked; the last one
  // reads 4 bytes past the lump, and writes nothing there.
  EXPECT_EQ(Field(walked, 2, kMiddle), Substitute(kBrown1));
  EXPECT_EQ(walked.substr(90), lump.substr(90));
  EXPECT_EQ(recorder.steps, (Steps{4, 64, 94}));
}

TEST_F(SidedefRewriterTest, FieldsThatMatchNoSlotOrHaveNoSubstituteStay) {
  std::string trailing = TextureField("SW1VINE");
  trailing[7] = 'X';  // a NUL after the name, then other bytes
  const std::vector<std::string> unchanged = {"SLADSKUL", "sw1vine", trailing,
                                              std::string(8, '\0'), "NOSUCHTX"};
  for (const std::string& field : unchanged) {
    // Each is an upper texture: the step still passes over the next record,
    // and the walk stays in step with the records to the third.
    std::string lump =
        SidedefBytes({.upper = "X", .lower = "-"}) +
        SidedefBytes({.upper = "STARTAN3"}) +
        SidedefBytes({.upper = "STARTAN3", .lower = "-", .middle = "-"});
    lump.replace(kUpper, 8, TextureField(field));
    const std::string walked = Walk(lump);
    EXPECT_EQ(walked.substr(0, 60), lump.substr(0, 60));
    EXPECT_EQ(Field(walked, 2, kUpper), Substitute(kStartan3));
  }
}

TEST_F(SidedefRewriterTest, RepeatedNamesTakeTheSubstituteOfTheirFirstSlot) {
  const std::string lump =
      SidedefBytes({.upper = "SW1STONE", .lower = "SW1VINE"}) +
      SidedefBytes({}) + SidedefBytes({.upper = "-", .lower = "MARBLE2"});
  const std::string walked = Walk(lump);
  EXPECT_EQ(Field(walked, 0, kUpper), table->substituteNames()[kSw1stone]);
  EXPECT_EQ(Field(walked, 0, kLower), table->substituteNames()[kSw1vine]);
  EXPECT_EQ(Field(walked, 2, kLower), table->substituteNames()[kMarble2]);
}

TEST_F(SidedefRewriterTest, LumpOfFourBytesOrFewerHasNoStep) {
  for (const std::string lump : {"", "\x01", "\x01\x02\x03\x04"}) {
    EXPECT_EQ(Walk(lump), lump);
  }
  EXPECT_EQ(recorder.steps, Steps{});
}

TEST_F(SidedefRewriterTest, TrailingPartRecordIsNeverWritten) {
  // 30 bytes of a record whose textures are all empty, then 20 bytes of a
  // record cut short: the second step reads its upper and lower fields,
  // which lie inside the lump but belong to no whole record.
  const std::string lump =
      SidedefBytes({}) +
      SidedefBytes({.upper = "STARTAN3", .lower = "SW1BRN1"}).substr(0, 20);
  EXPECT_EQ(Walk(lump), lump);
}

TEST_F(SidedefRewriterTest, LumpEndingAtTheEndOfTheFileIsWalkedToItsEnd) {
  const std::string lump =
      SidedefBytes({.upper = "STARTAN3", .lower = "-"}) + SidedefBytes({}) +
      SidedefBytes({.upper = "-", .lower = "-", .middle = "BROWN1"});
  files.Add("END.WAD", lump);
  WadFile wad =
      WadFile::Open(files, "END.WAD", FileAccess::kReadWrite, "END.WAD");
  InPlaceRoute inPlace(wad);
  SidedefsLump sidedefs(wad, inPlace);
  sidedefs.Start(0, lump.size());
  RewriteSidedefs(sidedefs, *lookup, recorder);
  wad.Close();
  const std::string walked = files.Contents("END.WAD");
  EXPECT_EQ(walked.size(), lump.size());
  EXPECT_EQ(Field(walked, 0, kUpper), Substitute(kStartan3));
  EXPECT_EQ(Field(walked, 2, kMiddle), Substitute(kBrown1));
}

// The walk tells the listener of no step before the offset it asked for, and
// of the first step at or after it.
TEST_F(SidedefRewriterTest, ListenerHearsOnlyOfTheStepsItAsksFor) {
  class Sparse : public StepListener {
   public:
    std::uint64_t StepAt(std::uint64_t offset) override {
      steps.push_back(offset);
      return offset + 100;
    }
    Steps steps;
  } sparse;
  std::string lump;
  for (int i = 0; i < 20; ++i) lump += SidedefBytes({});
  files.Add("S.WAD", lump);
  WadFile wad = WadFile::Open(files, "S.WAD", FileAccess::kReadWrite, "S");
  InPlaceRoute inPlace(wad);
  SidedefsLump sidedefs(wad, inPlace);
  sidedefs.Start(0, lump.size());
  RewriteSidedefs(sidedefs, *lookup, sparse);
  // Steps 30 bytes apart from 4: 4, 124 (not 104), 244, ...
  EXPECT_EQ(sparse.steps, (Steps{4, 124, 244, 364, 484}));
}

// A lump of several windows is walked as one: the steps keep in step with
// the records across every window's edge, and fields that run past a
// window's steps are written.
TEST_F(SidedefRewriterTest, LumpLargerThanAWindowIsWalkedAsOne) {
  std::mt19937 generator(11);
  const std::vector<std::string> choices = {"-", "STARTAN3", "BROWN1", "-",
                                            "SW1BRN1"};
  std::string lump;
  while (lump.size() < 3 * SidedefsLump::kWindowSize) {
    lump += SidedefBytes({.upper = choices[generator() % choices.size()],
                          .lower = choices[generator() % choices.size()],
                          .middle = choices[generator() % choices.size()]});
  }
  const std::string walked = Walk(lump);
  EXPECT_EQ(recorder.steps, StepsOf(lump));
  EXPECT_TRUE(walked == WalkedByTheRules(lump));
}

// Where every step writes as many fields as a step can, a window's list of
// changed fields is at its longest: one field for each record's width.
TEST_F(SidedefRewriterTest, WindowsWhereEveryStepWritesAreWalkedWhole) {
  const std::vector<Sidedef> densest = {
      {.upper = "STARTAN3", .lower = "SW1BRN1"},
      {.upper = "-", .lower = "-", .middle = "BROWN1"},
  };
  // Each write shows.
  Substitute(kStartan3);
  Substitute(kSw1brn1);
  Substitute(kBrown1);
  for (const Sidedef& record : densest) {
    std::string lump;
    while (lump.size() < 2 * SidedefsLump::kWindowSize + 100) {
      lump += SidedefBytes(record);
    }
    EXPECT_TRUE(Walk(lump) == WalkedByTheRules(lump));
  }
}

// Every byte that the walk changes lies in a texture field of a whole record,
// and the field held a table name and now holds a name of its group.
TEST_F(SidedefRewriterTest, ChangesOnlyTextureFieldsOfWholeRecords) {
  std::mt19937 generator(7);
  const std::vector<std::string> choices = {"-",       "STARTAN3", "BROWN1",
                                            "SW1BRN1", "SLADSKUL", "SKY1",
                                            "LITE3",   "DOOR1"};
  std::string lump;
  for (int i = 0; i < 500; ++i) {
    Sidedef sidedef;
    sidedef.xOffset = static_cast<std::int16_t>(generator());
    sidedef.upper = choices[generator() % choices.size()];
    sidedef.lower = choices[generator() % choices.size()];
    sidedef.middle = choices[generator() % choices.size()];
    sidedef.sector = static_cast<std::uint16_t>(generator());
    lump += SidedefBytes(sidedef);
  }
  lump += "partial record";
  const std::string walked = Walk(lump);
  int changedFields = 0;
  for (std::size_t at = 0; at < lump.size(); ++at) {
    if (walked[at] == lump[at]) continue;
    const std::size_t offset = at % 30;
    ASSERT_TRUE(offset >= 4 && offset < 28) << "byte " << at;
    ASSERT_LT(at, lump.size() / 30 * 30) << "byte " << at;
    const std::size_t fieldStart = at - (offset - 4) % 8;
    const std::optional<int> slot =
        FirstSlotOf(*table, lump.substr(fieldStart, 8));
    ASSERT_TRUE(slot) << "byte " << at;
    EXPECT_EQ(walked.substr(fieldStart, 8), table->substituteNames()[*slot]);
    at = fieldStart + 7;
    ++changedFields;
  }
  EXPECT_GT(changedFields, 100);
}

}  // namespace
}  // namespace kv
