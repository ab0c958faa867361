// SPDX-License-Identifier: GPL-2.0-or-later
#include "walk/sidedef_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/memory_file_system.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::Sidedef;
using testing::SidedefBytes;
using testing::TextureField;

// The names the walk's lookup holds; all but SLADSKUL are given a
// substitute.
const std::vector<std::string> kNames = {
    TextureField("STARTAN3"), TextureField("SW1BRN1"),  TextureField("BROWN1"),
    TextureField("STARG3"),   TextureField("SW1VINE"),  TextureField("LITE3"),
    TextureField("DOOR1"),    TextureField("SLADSKUL"),
};

// The substitute the lookup gives a name: its first letter turned to Z,
// so that every write shows.
std::string Substitute(std::string_view name) {
  std::string substitute = TextureField(name);
  substitute[0] = 'Z';
  return substitute;
}

std::string BytesOf(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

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

// Walks one lump that stands between bytes of other lumps, from a WAD only
// read, and takes the stretches it hands back as both routes take them.
class SidedefWalkTest : public ::testing::Test {
 protected:
  SidedefWalkTest() : lookup(kNames) {
    for (const std::string& name : kNames) {
      if (name != TextureField("SLADSKUL")) {
        substitutes.push_back(Substitute(name));
        lookup.Give(name, substitutes.back().data());
      }
    }
  }

  // The lump as the walk left it. Its stretches follow each other from the
  // lump's first byte to its last; their bytes, and past what they hold
  // the file's, make it, as they make a PWAD's lump; and the fields they
  // say were written, each over its old bytes, give the same, as in place.
  std::string Walk(const std::string& lump,
                   const std::string& before = std::string(100, '\xee'),
                   const std::string& after = std::string(100, '\xdd')) {
    const std::string file = before + lump + after;
    files.Add("W.WAD", file);
    files.SetReadOnly("W.WAD");
    WadFile wad = WadFile::Open(files, "W.WAD", FileAccess::kRead, "W.WAD");
    RecordWindow sidedefs(wad, SidedefWalk::kBytesPerField);
    sidedefs.Start(before.size(), lump.size());
    SidedefWalk walk(sidedefs, lookup, *listener);
    std::string handedOn;
    std::string inPlace = lump;
    while (const std::optional<WalkedStretch> stretch = walk.WalkOn()) {
      EXPECT_EQ(stretch->offset, before.size() + handedOn.size());
      const std::string walked = BytesOf(stretch->walked);
      for (const WrittenField& field : stretch->written) {
        const std::size_t at = handedOn.size() + field.at;
        EXPECT_LE(at + 8, lump.size());
        EXPECT_EQ(std::string(field.old.begin(), field.old.end()),
                  lump.substr(at, 8));
        inPlace.replace(at, 8, walked.substr(field.at, 8));
      }
      handedOn += walked;
      handedOn += file.substr(stretch->offset + walked.size(),
                              stretch->size - walked.size());
    }
    wad.Close();
    EXPECT_EQ(handedOn.size(), lump.size());
    EXPECT_TRUE(handedOn == inPlace) << "the fields written are not all";
    EXPECT_TRUE(files.Contents("W.WAD") == file) << "the WAD changed";
    lookedUp = walk.lookedUp();
    return handedOn;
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
  // in a whole record holds the substitute of its name, if it has one, and
  // every other byte is as it was.
  static std::string WalkedByTheRules(const std::string& lump) {
    std::string walked = lump;
    for (std::uint64_t step : StepsOf(lump)) {
      const bool upper = lump[step] != '-';
      const bool lower = lump[step + 8] != '-';
      for (const auto& [field, looked] :
           {std::pair{step, upper}, std::pair{step + 8, lower},
            std::pair{step + 16, !upper && !lower}}) {
        if (!looked || field + 8 > lump.size() / 30 * 30) continue;
        const std::string name = lump.substr(field, 8);
        if (name == TextureField("SLADSKUL")) continue;
        if (std::find(kNames.begin(), kNames.end(), name) != kNames.end()) {
          walked.replace(field, 8, Substitute(name));
        }
      }
    }
    return walked;
  }

  NameLookup lookup;
  std::vector<std::string> substitutes;
  MemoryFileSystem files;
  StepRecorder recorder;
  StepListener* listener = &recorder;
  std::uint64_t lookedUp = 0;
};

constexpr int kUpper = 4;
constexpr int kLower = 12;
constexpr int kMiddle = 20;

TEST_F(SidedefWalkTest, UpperOnlyIsReplacedAndTheWalkEndsAfterOneStep) {
  const std::string lump =
      SidedefBytes({.upper = "STARTAN3", .lower = "-", .middle = "STARG3"});
  const std::string walked = Walk(lump);
  EXPECT_EQ(Field(walked, 0, kUpper), Substitute("STARTAN3"));
  EXPECT_EQ(walked.substr(kLower), lump.substr(kLower));
  // One step, 4 bytes in; the next would begin 64 bytes in, past the end.
  EXPECT_EQ(recorder.steps, Steps{4});
  EXPECT_EQ(lookedUp, 1u) << "the empty lower texture is not looked up";
}

TEST_F(SidedefWalkTest, RecordAfterATexturedOneIsPassedOver) {
  const Sidedef lowerOnly{.upper = "-", .lower = "SW1BRN1"};
  const std::string lump = SidedefBytes(lowerOnly) + SidedefBytes(lowerOnly) +
                           SidedefBytes(lowerOnly);
  const std::string walked = Walk(lump);
  // Records 1 and 3 get the same substitute; record 2 is never read.
  EXPECT_EQ(Field(walked, 0, kLower), Substitute("SW1BRN1"));
  EXPECT_EQ(walked.substr(30, 30), lump.substr(30, 30));
  EXPECT_EQ(Field(walked, 2, kLower), Substitute("SW1BRN1"));
  EXPECT_EQ(recorder.steps, (Steps{4, 64}));
  EXPECT_EQ(lookedUp, 2u);
}

TEST_F(SidedefWalkTest, MiddleCountsOnlyWhenUpperAndLowerAreEmpty) {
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
  EXPECT_EQ(Field(walked, 2, kMiddle), Substitute("BROWN1"));
  EXPECT_EQ(walked.substr(90), lump.substr(90));
  EXPECT_EQ(recorder.steps, (Steps{4, 64, 94}));
  EXPECT_EQ(lookedUp, 3u) << "the empty middle texture is looked up";
}

TEST_F(SidedefWalkTest, FieldsThatMatchNoNameOrHaveNoSubstituteStay) {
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
    EXPECT_EQ(Field(walked, 2, kUpper), Substitute("STARTAN3"));
  }
}

TEST_F(SidedefWalkTest, LumpOfFourBytesOrFewerHasNoStep) {
  for (const std::string lump : {"", "\x01", "\x01\x02\x03\x04"}) {
    EXPECT_EQ(Walk(lump), lump);
  }
  EXPECT_EQ(recorder.steps, Steps{});
}

TEST_F(SidedefWalkTest, TrailingPartRecordIsNeverWritten) {
  // 30 bytes of a record whose textures are all empty, then 20 bytes of a
  // record cut short: the second step reads its upper and lower fields,
  // which lie inside the lump but belong to no whole record.
  const std::string lump =
      SidedefBytes({}) +
      SidedefBytes({.upper = "STARTAN3", .lower = "SW1BRN1"}).substr(0, 20);
  EXPECT_EQ(Walk(lump), lump);
}

TEST_F(SidedefWalkTest, LumpEndingAtTheEndOfTheFileIsWalkedToItsEnd) {
  const std::string lump =
      SidedefBytes({.upper = "STARTAN3", .lower = "-"}) + SidedefBytes({}) +
      SidedefBytes({.upper = "-", .lower = "-", .middle = "BROWN1"});
  const std::string walked = Walk(lump, "", "");
  EXPECT_EQ(Field(walked, 0, kUpper), Substitute("STARTAN3"));
  EXPECT_EQ(Field(walked, 2, kMiddle), Substitute("BROWN1"));
}

// The walk tells the listener of no step before the offset it asked for, and
// of the first step at or after it.
TEST_F(SidedefWalkTest, ListenerHearsOnlyOfTheStepsItAsksFor) {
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
  listener = &sparse;
  Walk(lump);
  // Steps 30 bytes apart from 4: 4, 124 (not 104), 244, ...
  EXPECT_EQ(sparse.steps, (Steps{4, 124, 244, 364, 484}));
}

// A lump of several windows is walked as one: the steps keep in step with
// the records across every window's edge, and fields that run past a
// window's steps are written.
TEST_F(SidedefWalkTest, LumpLargerThanAWindowIsWalkedAsOne) {
  std::mt19937 generator(11);
  const std::vector<std::string> choices = {"-", "STARTAN3", "BROWN1", "-",
                                            "SW1BRN1"};
  std::string lump;
  while (lump.size() < 3 * RecordWindow::kWindowSize) {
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
TEST_F(SidedefWalkTest, WindowsWhereEveryStepWritesAreWalkedWhole) {
  const std::vector<Sidedef> densest = {
      {.upper = "STARTAN3", .lower = "SW1BRN1"},
      {.upper = "-", .lower = "-", .middle = "BROWN1"},
  };
  for (const Sidedef& record : densest) {
    std::string lump;
    while (lump.size() < 2 * RecordWindow::kWindowSize + 100) {
      lump += SidedefBytes(record);
    }
    EXPECT_TRUE(Walk(lump) == WalkedByTheRules(lump));
  }
}

// Every byte that the walk changes lies in a texture field of a whole record,
// and the field held a name of the lookup and now holds its substitute.
TEST_F(SidedefWalkTest, ChangesOnlyTextureFieldsOfWholeRecords) {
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
    const std::string name = lump.substr(fieldStart, 8);
    ASSERT_NE(std::find(kNames.begin(), kNames.end(), name), kNames.end())
        << "byte " << at;
    EXPECT_EQ(walked.substr(fieldStart, 8), Substitute(name));
    at = fieldStart + 7;
    ++changedFields;
  }
  EXPECT_GT(changedFields, 100);
}

// However the lookup spreads its names, in one level or displaced as a
// megawad's thousands are, and however often the listener asks to hear of a
// step, the walk writes what the rules give over a lump of several windows,
// up to its last whole record, and the listener hears of the first step at
// or past each offset it asked for, even one it has passed.
TEST_F(SidedefWalkTest, EveryFormOfLookupAndListenerWalksByTheRules) {
  std::mt19937 generator(5);
  const std::vector<std::string> choices = {"-", "STARTAN3", "BROWN1",
                                            "-", "SW1BRN1",  "SLADSKUL"};
  std::string lump;
  while (lump.size() < 2 * RecordWindow::kWindowSize + 1000) {
    lump += SidedefBytes({.upper = choices[generator() % choices.size()],
                          .lower = choices[generator() % choices.size()],
                          .middle = choices[generator() % choices.size()]});
  }
  lump += SidedefBytes({.upper = "STARTAN3", .lower = "BROWN1"}).substr(0, 23);
  class Every : public StepListener {
   public:
    explicit Every(std::uint64_t apart) : apart_(apart) {}
    // Where apart is 0 it asks to hear of every step from the lump's first
    // on, as one that forgets where it was would.
    std::uint64_t StepAt(std::uint64_t offset) override {
      steps.push_back(offset);
      return apart_ == 0 ? 0 : offset + apart_;
    }
    Steps steps;

   private:
    std::uint64_t apart_;
  };
  for (const int joining : {0, 4000}) {
    std::vector<std::string> names = kNames;
    for (int i = 0; i < joining; ++i) {
      names.push_back(TextureField("KV" + std::to_string(i)));
    }
    lookup = NameLookup(names);
    for (std::size_t i = 0; i < substitutes.size(); ++i) {
      lookup.Give(kNames[i], substitutes[i].data());
    }
    for (const std::uint64_t apart :
         {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{97},
          std::uint64_t{RecordWindow::kWindowSize}, std::uint64_t{1} << 40}) {
      SCOPED_TRACE(::testing::Message() << joining << " joining, " << apart);
      Every every(apart);
      listener = &every;
      EXPECT_TRUE(Walk(lump) == WalkedByTheRules(lump));
      Steps heard;
      for (const std::uint64_t step : StepsOf(lump)) {
        if (heard.empty() || step >= heard.back() + apart) {
          heard.push_back(step);
        }
      }
      EXPECT_EQ(every.steps, heard);
    }
  }
}

}  // namespace
}  // namespace kv
