// SPDX-License-Identifier: GPL-2.0-or-later
// What a run with --every-texture and --same-look draws, says and refuses,
// against WADs whose textures are composed from patches of their own, in
// files, a clock and a terminal in memory.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "run/run_driver.h"
#include "support/memory_file_system.h"
#include "support/program_runner.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::PaletteLump;
using testing::PatchNamesLump;
using testing::Sidedef;
using testing::SolidPictureLump;
using testing::TextureDefinition;
using testing::TextureField;
using testing::WadBuilder;

constexpr char kWad[] = "GAME.WAD";
constexpr char kGame[] = "game.wad";

// Palette index by colour: greys that step by 4, and three loud colours.
enum Colour : std::uint8_t {
  kGrey100 = 1,
  kGrey104,
  kGrey108,
  kGrey112,
  kGrey116,
  kGrey102,
  kRed,
  kGreen,
  kBlue
};

std::string Palette() {
  return PaletteLump({{0, 0, 0},
                      {100, 100, 100},
                      {104, 104, 104},
                      {108, 108, 108},
                      {112, 112, 112},
                      {116, 116, 116},
                      {102, 102, 102},
                      {200, 30, 30},
                      {30, 200, 30},
                      {30, 30, 200}});
}

// One patch a colour, named P and its index; "PGONE" has no lump.
std::vector<std::string> PatchNames() {
  std::vector<std::string> names;
  for (int index = 0; index <= kBlue; ++index) {
    names.push_back(std::string("P").append(std::to_string(index)));
  }
  names.push_back("PGONE");
  return names;
}
constexpr std::int16_t kMissingPatch = kBlue + 1;

TextureDefinition Solid(const std::string& name, std::int16_t patch) {
  return {name, 64, 64, {{0, 0, patch}}};
}

// The steps (slots 91 to 97) in greys but for STEPLAD1, red; STEP4 places
// a patch that is missing. Beside them a step of no table, a grey one, a
// wall of no table, a wall of no table without a look, FIREBLU1 and
// FIREBLU2, an animated range of the engines, of which only FIREBLU2 is a
// name of the table, and CRATE1, a wall of the table as green as the wall
// of no table.
std::vector<TextureDefinition> Textures() {
  return {Solid("AASTINKY", kGrey102),      Solid("STEP1", kGrey100),
          Solid("STEP2", kGrey104),         Solid("STEP3", kGrey108),
          Solid("STEP4", kMissingPatch),    Solid("STEP5", kGrey112),
          Solid("STEP6", kGrey116),         Solid("STEPLAD1", kRed),
          Solid("STEPNEW", kGrey102),       Solid("MYWALL", kGreen),
          Solid("FIREBLU1", kBlue),         Solid("FIREBLU2", kBlue),
          Solid("WALLGONE", kMissingPatch), Solid("CRATE1", kGreen)};
}

// The middle textures whose fields the tests follow, each record followed
// by an empty one, which the walk may pass over.
const std::vector<std::string> kFollowed = {
    "STEP1", "STEP4", "STEPNEW", "MYWALL", "FIREBLU1", "FIREBLU2", "WALLGONE"};

std::vector<Sidedef> Sides() {
  std::vector<Sidedef> sides;
  for (const std::string& name : kFollowed) {
    sides.push_back({.middle = name});
    sides.push_back({});
  }
  return sides;
}

// The 36 levels of four worlds, so that a draw among a few names shows
// each; and with lookLumps the palette, the patches and the list.
WadBuilder& AddLevels(WadBuilder& builder) {
  for (int world = 1; world <= 4; ++world) {
    for (int level = 1; level <= 9; ++level) {
      builder.AddLevel(std::string("E")
                           .append(std::to_string(world))
                           .append("M")
                           .append(std::to_string(level)),
                       Sides());
    }
  }
  return builder;
}
WadBuilder& AddLookLumps(WadBuilder& builder) {
  builder.AddLump("PLAYPAL", Palette());
  builder.AddLump("PNAMES", PatchNamesLump(PatchNames()));
  for (int index = 0; index <= kBlue; ++index) {
    builder.AddLump(std::string("P").append(std::to_string(index)),
                    SolidPictureLump(64, 64, static_cast<std::uint8_t>(index)));
  }
  return builder;
}

std::string GameWad() {
  WadBuilder builder;
  AddLevels(builder);
  AddLookLumps(builder).AddTextureDefinitions("TEXTURE1", Textures());
  return builder.Build();
}

// For each followed name, what its fields held after the run, level by
// level.
std::map<std::string, std::set<std::string>> FollowedFields(
    const std::string& wad) {
  std::map<std::string, std::set<std::string>> fields;
  for (const auto& lump : testing::ReadDirectoryOf(wad)) {
    if (lump.name != "SIDEDEFS") continue;
    for (std::size_t i = 0; i < kFollowed.size(); ++i) {
      const std::string field = wad.substr(lump.offset + 60 * i + 20, 8);
      fields[kFollowed[i]].insert(field.substr(0, field.find('\0')));
    }
  }
  return fields;
}

class LooksRunTest : public ::testing::Test {
 protected:
  int Run(const std::string& commandTail, const Options& options) {
    const testing::ProgramOutcome run = runner.Run(commandTail, options);
    errorLine = run.errorLine();
    return run.status;
  }
  // The fields after a run over a fresh copy of wad.
  std::map<std::string, std::set<std::string>> FieldsAfter(
      const std::string& wad, const Options& options) {
    files.Add(kWad, wad);
    errors.str("");
    EXPECT_EQ(Run("-LS11 -LE49 GAME.WAD", options), 0) << errors.str();
    return FollowedFields(files.Contents(kWad));
  }
  // Cells 23 onwards of the error line, as the last run waited.
  const std::string& ErrorLine() const { return errorLine; }

  MemoryFileSystem files;
  testing::ProgramRunner runner{files};
  std::ostringstream& errors = runner.errors;
  std::string errorLine;
};

Options With(bool everyTexture, bool sameLook) {
  Options options;
  options.everyTexture = everyTexture;
  options.sameLook = sameLook;
  return options;
}

using Fields = std::map<std::string, std::set<std::string>>;

TEST_F(LooksRunTest, EveryTextureDrawsTheListsTexturesInTheirGroups) {
  const Fields plain = FieldsAfter(GameWad(), With(false, false));
  // Without it only the table's names change.
  EXPECT_EQ(plain.at("STEPNEW"), (std::set<std::string>{"STEPNEW"}));
  EXPECT_EQ(plain.at("MYWALL"), (std::set<std::string>{"MYWALL"}));
  const Fields every = FieldsAfter(GameWad(), With(true, false));
  const std::set<std::string> steps = {"STEP1", "STEP2", "STEP3",    "STEP4",
                                       "STEP5", "STEP6", "STEPLAD1", "STEPNEW"};
  // The step of no table joins the steps, both ways.
  EXPECT_GT(every.at("STEPNEW").size(), 1u);
  EXPECT_TRUE(every.at("STEP1").contains("STEPNEW"));
  for (const char* name : {"STEP1", "STEPNEW"}) {
    for (const std::string& drawn : every.at(name)) {
      EXPECT_TRUE(steps.contains(drawn)) << name << " became " << drawn;
    }
  }
  // A wall changes into a wall, never into texture 0 nor a texture that
  // burns; one inside an animated range stays as it is, the table's
  // FIREBLU2 too, which a run of the table's names draws in its group.
  EXPECT_GT(every.at("MYWALL").size(), 1u);
  for (const std::string& drawn : every.at("MYWALL")) {
    EXPECT_TRUE(drawn != "AASTINKY" && drawn != "FIREBLU1" &&
                drawn != "FIREBLU2")
        << drawn;
  }
  EXPECT_EQ(every.at("FIREBLU1"), (std::set<std::string>{"FIREBLU1"}));
  EXPECT_EQ(every.at("FIREBLU2"), (std::set<std::string>{"FIREBLU2"}));
  EXPECT_GT(plain.at("FIREBLU2").size(), 1u);
  // A table name needs no look to keep its group; a wall of no table
  // without one has no group to join: its fields stay, and the run says so.
  EXPECT_GT(every.at("STEP4").size(), 1u);
  EXPECT_EQ(every.at("WALLGONE"), (std::set<std::string>{"WALLGONE"}));
  EXPECT_TRUE(
      errors.str().find("kvellan6: note: 1 texture has no look (a "
                        "patch missing, damaged or too large), so its walls "
                        "were left as they are\n") != std::string::npos)
      << errors.str();
}

TEST_F(LooksRunTest, SameLookDrawsOnlyAmongTheFourNearestOfTheGroup) {
  // STEP1's nearest steps with a look, with and without the step of no
  // table: never the red STEPLAD1, never STEP4 without a look.
  struct Case {
    bool everyTexture;
    std::set<std::string> nearest;
  };
  const Case cases[] = {
      {false, {"STEP2", "STEP3", "STEP5", "STEP6"}},
      {true, {"STEPNEW", "STEP2", "STEP3", "STEP5"}},
  };
  for (const Case& c : cases) {
    const Fields fields = FieldsAfter(GameWad(), With(c.everyTexture, true));
    EXPECT_GT(fields.at("STEP1").size(), 1u) << c.everyTexture;
    for (const std::string& drawn : fields.at("STEP1")) {
      EXPECT_TRUE(c.nearest.contains(drawn))
          << c.everyTexture << ": STEP1 became " << drawn;
    }
    EXPECT_EQ(fields.at("STEP4"), (std::set<std::string>{"STEP4"}));
    // STEP4, and with every texture WALLGONE too.
    const std::string note =
        c.everyTexture
            ? "kvellan6: note: 2 textures have no look (a patch "
              "missing, damaged or too large), so their walls were left as "
              "they are\n"
            : "kvellan6: note: 1 texture has no look";
    EXPECT_TRUE(errors.str().find(note) != std::string::npos) << errors.str();
  }
  // Without it the same run draws STEP1 outside its look-alikes.
  const Fields plain = FieldsAfter(GameWad(), With(false, false));
  EXPECT_TRUE(plain.at("STEP1").contains("STEPLAD1") ||
              plain.at("STEP1").contains("STEP4"));
  EXPECT_EQ(errors.str().find("no look"), std::string::npos);
}

// A map WAD without textures of its own takes them, and their patches and
// palette, from the game named by --iwad.
TEST_F(LooksRunTest, TexturesOfTheGameTakePartInAWadOfMapsOverIt) {
  WadBuilder maps("PWAD");
  files.Add(kGame, GameWad());
  Options options = With(true, true);
  options.iwad = kGame;
  const Fields fields = FieldsAfter(AddLevels(maps).Build(), options);
  EXPECT_GT(fields.at("STEPNEW").size(), 1u);
  EXPECT_EQ(fields.at("FIREBLU1"), (std::set<std::string>{"FIREBLU1"}));
}

// Each fault stops the run before anything is written, with exit status 1.
TEST_F(LooksRunTest, WadThatCannotGiveLooksStopsTheRun) {
  WadBuilder noList("PWAD");
  AddLevels(noList);
  WadBuilder listOnly;
  AddLevels(listOnly).AddTextureDefinitions("TEXTURE1", Textures());
  // PNAMES claims more names than it holds.
  WadBuilder lyingNames;
  AddLevels(lyingNames)
      .AddLump("PLAYPAL", Palette())
      .AddLump("PNAMES", testing::LittleEndian32(4000) + TextureField("P1"))
      .AddTextureDefinitions("TEXTURE1", Textures());
  struct Case {
    const char* what;
    std::string wad;
    Options options;
    std::string message;
  };
  Options overDamagedGame = With(true, false);
  overDamagedGame.iwad = kGame;
  const Case cases[] = {
      {"every texture without a list", noList.Build(), With(true, false),
       "EVERY TEXTURE NEEDS A TEXTURE1 OR AN IWAD"},
      {"looks without a list", noList.Build(), With(false, true),
       "SAME LOOK NEEDS A TEXTURE1 OR AN IWAD"},
      {"a list without patches", listOnly.Build(), With(true, true),
       "LOOKS NEED A PLAYPAL AND PNAMES OR AN IWAD"},
      {"lying patch names", lyingNames.Build(), With(false, true),
       "WAD FILE IS DAMAGED"},
      {"the game's lying patch names", noList.Build(), overDamagedGame,
       "IWAD FILE IS DAMAGED"},
  };
  files.Add(kGame, lyingNames.Build());
  for (const Case& c : cases) {
    files.Add(kWad, c.wad);
    errors.str("");
    EXPECT_EQ(Run("-LS11 -LE19 GAME.WAD", c.options), 1) << c.what;
    EXPECT_EQ(ErrorLine(), c.message) << c.what;
    EXPECT_LE(c.message.size(), 45u) << c.what;
    EXPECT_EQ(errors.str(), "kvellan6: " + c.message + "\n") << c.what;
    EXPECT_EQ(files.Contents(kWad), c.wad) << c.what;
    EXPECT_EQ(files.openFiles(), 0) << c.what;
  }
  EXPECT_EQ(files.writeCalls(), 0);
}

// Where a WAD's directory lies, from its header: [from, to).
std::pair<std::uint64_t, std::uint64_t> DirectoryOf(const std::string& wad) {
  const auto field = [&](std::size_t at) {
    std::uint64_t value = 0;
    for (int i = 3; i >= 0; --i) {
      value = value * 256 + static_cast<std::uint8_t>(wad[at + i]);
    }
    return value;
  };
  return {field(8), field(8) + 16 * field(4)};
}

// As an engine reads a WAD's directory once and answers every name from
// memory, so does a run: whatever it reads of the texture list, the
// patches, the palette and the switches, and of the game it is played
// over.
TEST_F(LooksRunTest, ReadsEachDirectoryOnceWhateverTheOptions) {
  WadBuilder mapsOnly("PWAD");
  AddLevels(mapsOnly);
  const std::string maps = mapsOnly.Build();
  const std::string game = GameWad();
  for (const bool overGame : {false, true}) {
    for (const int mask : {0, 1, 2, 3, 4, 7}) {
      Options options;
      options.sameSize = mask & 1;
      options.everyTexture = mask & 2;
      options.sameLook = mask & 4;
      const std::string& wad = overGame ? maps : game;
      if (overGame) {
        files.Add(kGame, game);
        options.iwad = kGame;
      }
      files.Add(kWad, wad);
      ASSERT_EQ(Run("-LS11 -LE19 GAME.WAD", options), 0) << errors.str();
      const auto [from, to] = DirectoryOf(wad);
      EXPECT_EQ(files.readCallsWithin(kWad, from, to), 1)
          << "options " << mask << (overGame ? " over the game" : "");
      if (overGame) {
        const auto [gameFrom, gameTo] = DirectoryOf(game);
        EXPECT_EQ(files.readCallsWithin(kGame, gameFrom, gameTo), 1)
            << "options " << mask;
      }
      files = MemoryFileSystem();
    }
  }
}

}  // namespace
}  // namespace kv
