// SPDX-License-Identifier: GPL-2.0-or-later
// What a run with --flats writes, keeps, counts and refuses, against files,
// a clock and a terminal in memory.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/game_flats.h"
#include "run/run_driver.h"
#include "support/memory_file_system.h"
#include "support/program_runner.h"
#include "support/summary_line.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::BuiltLump;
using testing::ReadDirectoryOf;
using testing::Sector;
using testing::Sidedef;
using testing::WadBuilder;

constexpr char kWad[] = "GAME.WAD";
constexpr char kMaps[] = "maps.wad";
constexpr char kOutput[] = "random.wad";
constexpr char kReport[] = "changes.tsv";

// The game's flats by what the test expects of them: lights are drawn for
// lights, plain floors for plain floors; the sky, the animated slime and
// the pad stay, as does a name the game lacks.
const std::set<std::string> kLights = {"TLITE6_1", "TLITE6_4", "TLITE6_5",
                                       "TLITE6_6"};
const std::set<std::string> kPlain = {"FLOOR4_8", "FLAT19", "CEIL5_1",
                                      "CEIL5_2",  "FLAT1",  "FLAT3",
                                      "FLAT5",    "FLAT14"};
const std::set<std::string> kStaying = {"F_SKY1",  "NUKAGE1", "NUKAGE2",
                                        "NUKAGE3", "GATE1",   "NOSUCH"};

// A floor that hurts keeps its name: DOOM's 7 (5% damage) and Boom's
// generalized damage bits (0x40: 10%).
constexpr std::uint16_t kHurts = 7;
constexpr std::uint16_t kBoomHurts = 0x40;

const std::vector<Sector> kSectors = {
    {.floor = "FLOOR4_8", .ceiling = "CEIL5_2"},
    {.floor = "FLAT19", .ceiling = "F_SKY1"},
    {.floor = "NUKAGE1", .ceiling = "TLITE6_1"},
    {.floor = "GATE1", .ceiling = "FLAT1"},
    {.floor = "FLOOR4_8", .ceiling = "CEIL5_1", .special = kHurts},
    {.floor = "NOSUCH", .ceiling = "TLITE6_4"},
    {.floor = "FLAT5", .ceiling = "CEIL5_2", .special = kBoomHurts},
};

const std::vector<Sidedef> kSides = {
    {.upper = "STARTAN3", .lower = "DOOR1"},
    {.middle = "BROWN1"},
};

std::string Flat(char index) { return std::string(kFlatSize, index); }

// The game's flats between F_START and F_END, each of its own colour.
WadBuilder& AddFlats(WadBuilder& builder) {
  builder.AddLump("F_START", "");
  char index = 1;
  for (const std::set<std::string>* names : {&kLights, &kPlain}) {
    for (const std::string& name : *names) {
      builder.AddLump(name, Flat(index++));
    }
  }
  for (const char* name :
       {"F_SKY1", "NUKAGE1", "NUKAGE2", "NUKAGE3", "GATE1"}) {
    builder.AddLump(name, Flat(index++));
  }
  return builder.AddLump("F_END", "");
}

// Nine levels, so that a draw among a few flats shows each.
WadBuilder& AddLevels(WadBuilder& builder) {
  for (int level = 1; level <= 9; ++level) {
    builder.AddLevel("E1M" + std::to_string(level), kSides, kSectors);
  }
  return builder;
}

// Greys, palette index n lighter with n, so that every flat has a look of
// its own.
std::string Palette() {
  std::vector<std::array<std::uint8_t, 3>> greys;
  for (int i = 0; i < 32; ++i) {
    const auto grey = static_cast<std::uint8_t>(8 * i);
    greys.push_back({grey, grey, grey});
  }
  return testing::PaletteLump(greys);
}

// The game: the palette, the flats, and walls of two patches, so that a
// run may draw the walls by their looks too.
std::string GameWad() {
  WadBuilder builder("IWAD");
  builder.AddLump("PLAYPAL", Palette())
      .AddLump("PNAMES", testing::PatchNamesLump({"P1", "P2"}))
      .AddLump("P1", testing::SolidPictureLump(64, 64, 3))
      .AddLump("P2", testing::SolidPictureLump(64, 64, 20));
  std::vector<testing::TextureDefinition> walls;
  std::int16_t patch = 0;
  for (const char* name : {"AASTINKY", "STARTAN3", "STARTAN2", "STARTAN1",
                           "DOOR1", "DOOR3", "BROWN1", "BROWN96", "BROWNGRN"}) {
    walls.push_back({name, 64, 64, {{0, 0, patch}}});
    patch = static_cast<std::int16_t>(1 - patch);
  }
  builder.AddTextureDefinitions("TEXTURE1", walls);
  AddFlats(builder);
  return AddLevels(builder).Build();
}

// The levels alone, to be played over the game.
std::string MapsWad() {
  WadBuilder builder;
  return AddLevels(builder).Build();
}

std::string Trimmed(const std::string& field) {
  return field.substr(0, field.find('\0'));
}

// Where the fields of each kind lie in a WAD, by offset.
std::set<std::size_t> FieldsOf(const std::string& wad, bool flats) {
  std::set<std::size_t> fields;
  const auto add = [&](const std::string&, std::size_t at) {
    fields.insert(at);
  };
  flats ? testing::ForEachFlatField(wad, add)
        : testing::ForEachTextureField(wad, add);
  return fields;
}

// The lumps of a WAD named name, in order.
std::vector<std::string> LumpsNamed(const std::string& wad,
                                    const std::string& name) {
  std::vector<std::string> lumps;
  for (const BuiltLump& lump : ReadDirectoryOf(wad)) {
    if (lump.name == name) lumps.push_back(wad.substr(lump.offset, lump.size));
  }
  return lumps;
}

class FlatsRunTest : public ::testing::Test {
 protected:
  testing::ProgramOutcome Run(const std::string& commandTail,
                              Options options = {}) {
    options.flats = true;
    return runner.Run(commandTail, options);
  }

  MemoryFileSystem files;
  testing::ProgramRunner runner{files};
};

// In place, only the names of the walls and of the floors and ceilings
// change, the file keeps its length, and every changed flat is one of its
// own group that the game holds, but for what a player reads from a floor:
// the sky, the slime, the pad, a floor that hurts, and a name the game
// lacks, which stay.
TEST_F(FlatsRunTest, InPlaceOnlyTheNamesChangeAndWhatTellsAPlayerStays) {
  const std::string wad = GameWad();
  files.Add(kWad, wad);
  const testing::ProgramOutcome run = Run("-LS11 -LE19 GAME.WAD");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string after = files.Contents(kWad);
  ASSERT_EQ(after.size(), wad.size());

  const std::set<std::size_t> walls = FieldsOf(wad, false);
  const std::set<std::size_t> flats = FieldsOf(wad, true);
  std::set<std::size_t> changedFields;
  for (std::size_t at = 0; at < wad.size(); ++at) {
    if (after[at] == wad[at]) continue;
    // The field whose 8 bytes hold at, if any.
    const auto field = [&](const std::set<std::size_t>& fields) {
      const auto next = fields.upper_bound(at);
      if (next == fields.begin() || at - *std::prev(next) >= 8) {
        return std::optional<std::size_t>();
      }
      return std::optional<std::size_t>(*std::prev(next));
    };
    const std::optional<std::size_t> wall = field(walls);
    const std::optional<std::size_t> flat = field(flats);
    ASSERT_TRUE(wall || flat) << "a byte of no name changed at " << at;
    changedFields.insert(wall ? *wall : *flat);
  }

  int flatsChanged = 0;
  std::set<std::string> lightsDrawn;
  std::set<std::string> plainDrawn;
  for (const std::size_t at : flats) {
    const std::string found = Trimmed(wad.substr(at, 8));
    const std::string written = Trimmed(after.substr(at, 8));
    // A record's floor stands 8 bytes before its ceiling, its special 18
    // bytes after the floor.
    const bool isFloor = flats.contains(at + 8);
    const std::uint8_t special =
        static_cast<std::uint8_t>(wad[at + (isFloor ? 18 : 10)]);
    SCOPED_TRACE(found + " at " + std::to_string(at));
    if (kStaying.contains(found) ||
        (isFloor && (special == kHurts || special == kBoomHurts))) {
      EXPECT_EQ(written, found);
      continue;
    }
    EXPECT_FALSE(kStaying.contains(written)) << "drew " << written;
    if (kLights.contains(found)) {
      EXPECT_TRUE(kLights.contains(written)) << written;
      lightsDrawn.insert(written);
    } else {
      EXPECT_TRUE(kPlain.contains(found));
      EXPECT_TRUE(kPlain.contains(written)) << written;
      plainDrawn.insert(written);
    }
    flatsChanged += written != found;
  }
  EXPECT_GT(flatsChanged, 9 * 4) << "the flats hardly changed";
  EXPECT_GE(lightsDrawn.size(), 3u);
  EXPECT_GE(plainDrawn.size(), 5u);
}

// The flats draw from a source of their own: with the same seed a run's
// walls are those of the same run without --flats, with the table's names
// and with every texture by its looks alike.
TEST_F(FlatsRunTest, TheWallsAreTheSameWithAndWithoutFlats) {
  Options blend;
  blend.everyTexture = true;
  blend.sameLook = true;
  blend.sameSize = true;
  for (const Options& walls : {Options{}, blend}) {
    for (const TimeOfDay time :
         {TimeOfDay{12, 0, 0, 50}, TimeOfDay{3, 4, 5, 6}}) {
      runner.clock.Set(time);
      files.Add(kWad, GameWad());
      ASSERT_EQ(runner.Run("-LS11 -LE19 GAME.WAD", walls).status, 0);
      const std::string without = files.Contents(kWad);
      files.Add(kWad, GameWad());
      ASSERT_EQ(Run("-LS11 -LE19 GAME.WAD", walls).status, 0);
      const std::string with = files.Contents(kWad);
      EXPECT_EQ(LumpsNamed(with, "SIDEDEFS"), LumpsNamed(without, "SIDEDEFS"));
      EXPECT_NE(LumpsNamed(with, "SECTORS"), LumpsNamed(without, "SECTORS"));
    }
  }
}

// The PWAD of -o carries each map's SECTORS as the run in place leaves it,
// beside its SIDEDEFS, and the WAD stays as it was.
TEST_F(FlatsRunTest, ThePwadCarriesTheRewrittenSectors) {
  const std::string wad = GameWad();
  files.Add(kWad, wad);
  ASSERT_EQ(Run("-LS11 -LE19 GAME.WAD").status, 0);
  const std::string inPlace = files.Contents(kWad);
  files.Add(kWad, wad);
  Options options;
  options.output = kOutput;
  const testing::ProgramOutcome run = Run("-LS11 -LE19 GAME.WAD", options);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(files.Contents(kWad) == wad) << "the WAD changed";
  const std::string out = files.Contents(kOutput);
  EXPECT_EQ(LumpsNamed(out, "SECTORS"), LumpsNamed(inPlace, "SECTORS"));
  EXPECT_EQ(LumpsNamed(out, "SIDEDEFS"), LumpsNamed(inPlace, "SIDEDEFS"));
  EXPECT_EQ(LumpsNamed(out, "SECTORS").size(), 9u);
}

// The report's rows say which are flats, each row counting the fields of
// its kind that changed, and the summary counts the flat fields apart: of
// each sector its ceiling and, but where it hurts, its floor.
TEST_F(FlatsRunTest, TheReportAndTheSummaryCountTheFlatsApart) {
  const std::string wad = GameWad();
  files.Add(kWad, wad);
  Options options;
  options.report = kReport;
  const testing::ProgramOutcome run = Run("-LS11 -LE19 GAME.WAD", options);
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string after = files.Contents(kWad);
  const auto changed = [&](bool flats) {
    long long count = 0;
    for (const std::size_t at : FieldsOf(wad, flats)) {
      count += wad.substr(at, 8) != after.substr(at, 8);
    }
    return count;
  };
  const std::optional<testing::Summary> summary =
      testing::SummaryAtTheEndOf(run.errors);
  ASSERT_TRUE(summary) << run.errors;
  EXPECT_EQ(summary->fieldsChanged, changed(false));
  EXPECT_EQ(summary->flatFieldsChanged, changed(true));
  EXPECT_EQ(summary->flatFieldsLookedAt,
            9 * (2 * static_cast<long long>(kSectors.size()) - 2));

  const std::string report = files.Contents(kReport);
  ASSERT_TRUE(report.starts_with("level\tfound\tsubstitute\tfields\tkind\n"))
      << report;
  std::map<std::string, long long> fieldsByKind;
  std::size_t start = report.find('\n') + 1;
  while (start < report.size()) {
    const std::size_t end = report.find('\n', start);
    const std::string row = report.substr(start, end - start);
    const std::size_t kind = row.rfind('\t');
    const std::size_t fields = row.rfind('\t', kind - 1);
    fieldsByKind[row.substr(kind + 1)] +=
        std::stoll(row.substr(fields + 1, kind - fields - 1));
    start = end + 1;
  }
  EXPECT_EQ(fieldsByKind,
            (std::map<std::string, long long>{{"flat", changed(true)},
                                              {"texture", changed(false)}}));
}

// A kept group's flats stay; every other field is written as by the run
// that keeps none.
TEST_F(FlatsRunTest, AKeptFlatGroupStaysAndNothingElseMoves) {
  const std::string wad = GameWad();
  files.Add(kWad, wad);
  ASSERT_EQ(Run("-LS11 -LE19 GAME.WAD").status, 0);
  const std::string plain = files.Contents(kWad);
  files.Add(kWad, wad);
  Options options;
  options.keep.flats.set(IndexOf(FlatGroupId::kLights));
  ASSERT_EQ(Run("-LS11 -LE19 GAME.WAD", options).status, 0);
  const std::string keeping = files.Contents(kWad);
  int lightsThatChanged = 0;
  for (const std::size_t at : FieldsOf(wad, true)) {
    const bool kept = kLights.contains(Trimmed(wad.substr(at, 8)));
    lightsThatChanged += kept && plain.substr(at, 8) != wad.substr(at, 8);
    EXPECT_EQ(keeping.substr(at, 8),
              kept ? wad.substr(at, 8) : plain.substr(at, 8));
  }
  EXPECT_GT(lightsThatChanged, 0) << "the plain run changed no light";
  EXPECT_EQ(LumpsNamed(keeping, "SIDEDEFS"), LumpsNamed(plain, "SIDEDEFS"));
}

// A map WAD brings no flats: its floors are the game's, which only --iwad
// gives; without it the run is refused before anything is written. With it
// the game's flats are drawn.
TEST_F(FlatsRunTest, AWadWithoutFlatsNeedsTheGame) {
  files.Add(kMaps, MapsWad());
  files.Add("doom.wad", GameWad());
  const testing::ProgramOutcome refused = Run("-LS11 -LE19 maps.wad");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.errorLine(), "FLATS NEEDS THE GAME'S FLATS OR AN IWAD");
  EXPECT_NE(refused.errors.find("--iwad FILE"), std::string::npos)
      << refused.errors;
  EXPECT_TRUE(files.Contents(kMaps) == MapsWad()) << "the WAD changed";

  Options options;
  options.iwad = "doom.wad";
  const testing::ProgramOutcome run = Run("-LS11 -LE19 maps.wad", options);
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(LumpsNamed(files.Contents(kMaps), "SECTORS"),
            LumpsNamed(MapsWad(), "SECTORS"));
}

// A level whose SECTORS is missing, or runs past the end of the file, is
// damage, found before the first level is rewritten, in place or with -o.
TEST_F(FlatsRunTest, ADamagedSectorsIsRefusedBeforeAnythingIsWritten) {
  const std::string wad = GameWad();
  const std::vector<BuiltLump> lumps = ReadDirectoryOf(wad);
  std::size_t lastSectors = 0;
  for (std::size_t entry = 0; entry < lumps.size(); ++entry) {
    if (lumps[entry].name == "SECTORS") lastSectors = entry;
  }
  const std::size_t directoryOffset = wad.size() - 16 * lumps.size();
  // The last level's SECTORS renamed, or made to claim a gibibyte.
  std::string missing = wad;
  missing.replace(directoryOffset + 16 * lastSectors + 8, 8,
                  testing::TextureField("SECTORZ"));
  std::string pastTheEnd = wad;
  pastTheEnd.replace(directoryOffset + 16 * lastSectors + 4, 4,
                     testing::LittleEndian32(1u << 30));
  for (const std::string& damaged : {missing, pastTheEnd}) {
    for (const bool intoPwad : {false, true}) {
      SCOPED_TRACE(intoPwad ? "into a PWAD" : "in place");
      files.Add(kWad, damaged);
      files.Add(kOutput, "earlier");
      Options options;
      if (intoPwad) options.output = kOutput;
      const testing::ProgramOutcome run = Run("-LS11 -LE19 GAME.WAD", options);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.errorLine(), "WAD FILE IS DAMAGED");
      EXPECT_TRUE(files.Contents(kWad) == damaged) << "the WAD changed";
      EXPECT_EQ(files.Contents(kOutput), "earlier");
    }
  }
  // Without --flats the same WADs are rewritten as ever.
  files.Add(kWad, missing);
  EXPECT_EQ(runner.Run("-LS11 -LE19 GAME.WAD").status, 0);
}

}  // namespace
}  // namespace kv
