// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/substitution_table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/fault.h"
#include "support/fixed_clock.h"
#include "textures/draw_rule.h"
#include "textures/group_choices.h"
#include "textures/random_source.h"
#include "textures/texture_list.h"

namespace kv {

// Draws one group alone, as BuildSubstitutionTable draws each in turn.
struct SubstitutionTableTesting {
  static void ShuffleGroup(SubstitutionTable& table, std::size_t group) {
    table.ShuffleGroup(group);
  }
};

namespace {

using namespace std::string_literals;

constexpr TimeOfDay kNoon = {12, 0, 0, 50};
constexpr TimeOfDay kMidnight = {0, 0, 0, 0};

// A name as the WAD stores it: filled with NUL characters to 8.
std::string Filled(std::string name) {
  name.resize(8, '\0');
  return name;
}

// The group whose draw stands for a slot: for slot 143, in groups 9 and 10,
// the later one.
std::size_t GroupIndexOf(int slot) {
  std::size_t found = textureGroups.size();
  for (std::size_t index = 0; index < textureGroups.size(); ++index) {
    const TextureGroup& group = textureGroups[index];
    if (slot >= group.first && slot <= group.last) found = index;
  }
  return found;
}

// The names of each group's slots, as the table holds them after a rebuild.
std::vector<std::set<std::string>> MembersOfEveryGroup() {
  const TextureNames sourceNames = LoadTextureNames();
  std::vector<std::set<std::string>> members;
  for (const TextureGroup& group : textureGroups) {
    std::set<std::string>& names = members.emplace_back();
    for (int slot = group.first; slot <= group.last; ++slot) {
      names.insert(Filled(sourceNames[slot]));
    }
  }
  return members;
}

// One run of the tool: the random source, the clock and the table live as
// long as the run.
struct ToolRun {
  explicit ToolRun(TimeOfDay time,
                   std::uint32_t seed = RandomSource::kStartSeed,
                   const TextureGroupSet& kept = {})
      : clock(time), random(seed), kept(kept) {
    Follow(DrawRule());
  }

  // The table from now on draws by rule; the random source and the clock
  // go on as they were.
  void Follow(const DrawRule& rule) {
    table.emplace(LoadTextureNames(), random, clock,
                  std::span<const JoiningName>{}, rule);
  }

  // The substitution tables of the first levels of the run.
  std::vector<std::vector<std::string>> Levels(
      int count, const DrawRule& rule = DrawRule()) {
    std::vector<std::vector<std::string>> levels;
    Follow(rule);
    for (int level = 0; level < count; ++level) {
      table->BuildSubstitutionTable();
      levels.push_back(table->substituteNames());
    }
    return levels;
  }

  FixedClock clock;
  RandomSource random;
  TextureGroupSet kept;
  std::optional<SubstitutionTable> table;
};

TEST(BuildSubstitutionTable, LeavesTheNamesOfTheTableAsLoaded) {
  ToolRun run(kNoon);
  run.table->BuildSubstitutionTable();
  run.table->BuildSubstitutionTable();
  const TextureNames loaded = LoadTextureNames();
  EXPECT_EQ(run.table->sourceNames(),
            std::vector<std::string>(loaded.begin(), loaded.end()));
  EXPECT_EQ(run.table->sourceNames()[40], "DOOR1\0\0\0"s);
}

TEST(SubstitutionTable, RefusesANameNotFilledToEightBytes) {
  // The walk compares a field's 8 bytes with each name as one word.
  FixedClock clock(kNoon);
  RandomSource random;
  TextureNames names = LoadTextureNames();
  names[40] = "DOOR1";
  EXPECT_THROW(SubstitutionTable(names, random, clock), Fault);
}

TEST(BuildSubstitutionTable, DrawsTheFirstSlotsOfARunFromTheClock) {
  // Slot by slot: re-seed (clock bits into 8-23, low byte kept), step the
  // generator, r = floor(seed * 33 / 2^24) + 1, the slot r - 1; group 1
  // rejects nothing.
  //
  // At 12:00:00.50 the clock bits are 58F5:
  //   slot 1: 050000 -> 58F500 -> CCBFC3 (13418435): r = 26.39 + 1 = 27.
  //   slot 2: 58F5C3 -> B7897A (12028282), since C3 * FD43FD = EAC9B7 and
  //           092100 + EAC9B7 + C39EC3 wraps to B7897A: r = 23.66 + 1 = 24.
  //   slot 3: 58F57A -> 7F2655 (8332885), since 7A * FD43FD = B26692 and
  //           092100 + B26692 + C39EC3 wraps to 7F2655: r = 16.39 + 1 = 17.
  // At midnight the clock bits are 0000:
  //   slot 1: 050000 -> 000000 -> C39EC3 (12820163): r = 25.22 + 1 = 26.
  //   slot 2: 0000C3 -> EAC9B7 + C39EC3 = AE687A (11430010): r = 22.48 + 1
  //           = 23.
  //   slot 3: 00007A -> B26692 + C39EC3 = 760555 (7734613): r = 15.21 + 1
  //           = 16.
  struct Case {
    TimeOfDay time;
    std::vector<std::string> firstSubstitutes;
  };
  const Case cases[] = {
      {kNoon, {"SW2LION", "SW2BROWN", "SW1STONE"}},
      {kMidnight, {"SW2HOT", "SW1WOOD", "SW1STON1"}},
  };
  for (const Case& c : cases) {
    ToolRun run(c.time);
    run.table->BuildSubstitutionTable();
    for (int slot = 0; slot < 3; ++slot) {
      EXPECT_EQ(run.table->substituteNames()[slot],
                Filled(c.firstSubstitutes[slot]))
          << "slot " << slot << " at " << c.time.hours << " o'clock";
    }
  }
}

TEST(ShuffleGroup, RedrawsWithoutReseedingUntilTheDrawFallsInTheGroup) {
  // The first slot of group 10 (143 to 210) at midnight, where re-seeding
  // leaves only the low byte: r = floor(seed * 211 / 2^24) + 1, the slot
  // r - 1.
  struct Case {
    std::uint32_t seed;
    std::string substitute;
  };
  const Case cases[] = {
      // 7A -> 760555 (7734613): r = 97.27 + 1 = 98, below 144, drawn again
      // from 760555 itself: 760555 * FD43FD = 098401 (55 * FD = 01 in bits
      // 16-23, 7734613 * 43FD = 088401), + C39EC3 = CD22C4 (13443780):
      // r = 169.07 + 1 = 170. Re-seeding before the redraw would start
      // from 000055 instead.
      {0x7A, "GSTONE1"},
      // C3 -> AE687A (11430010): r = 143.75 + 1 = 144, the group's first
      // slot, taken at once.
      {0xC3, "COMPUTE3"},
  };
  for (const Case& c : cases) {
    ToolRun run(kMidnight, c.seed);
    SubstitutionTableTesting::ShuffleGroup(*run.table, 9);
    EXPECT_EQ(run.table->substituteNames()[143], Filled(c.substitute))
        << "seed " << c.seed;
  }
}

TEST(ShuffleGroup, RejectsAGroupPastTheTen) {
  ToolRun run(kNoon);
  for (const std::size_t group : {std::size_t{10}, std::size_t{1} << 40}) {
    EXPECT_THROW(SubstitutionTableTesting::ShuffleGroup(*run.table, group),
                 Fault)
        << group;
  }
}

TEST(BuildSubstitutionTable, DrawsEveryMemberOfEveryGroupAndNothingElse) {
  ToolRun run({9, 30, 0, 0});
  run.clock.AdvanceEachReading(137);
  const std::vector<std::set<std::string>> members = MembersOfEveryGroup();
  std::vector<std::set<std::string>> drawn(textureGroups.size());
  for (const std::vector<std::string>& level : run.Levels(100)) {
    for (int slot = 0; slot <= 210; ++slot) {
      const std::size_t group = GroupIndexOf(slot);
      ASSERT_TRUE(members[group].contains(level[slot]))
          << "slot " << slot << " got " << level[slot];
      drawn[group].insert(level[slot]);
    }
    ASSERT_EQ(level[211], "") << "SLADSKUL has no substitute";
  }
  // Slot 143 is drawn in group 9 first; only its group 10 draw may stand.
  EXPECT_EQ(GroupIndexOf(143), 9u);
  // A draw that never reached the first or the last slot of a group would
  // leave a member out.
  EXPECT_EQ(drawn, members);
}

TEST(BuildSubstitutionTable, GivesTheSameLevelsForTheSameClockReadings) {
  struct Case {
    TimeOfDay time;
    int stepPerReading;
  };
  const Case cases[] = {{kNoon, 0}, {kNoon, 3}, {{23, 59, 58, 0}, 50}};
  for (const Case& c : cases) {
    ToolRun first(c.time);
    ToolRun second(c.time);
    first.clock.AdvanceEachReading(c.stepPerReading);
    second.clock.AdvanceEachReading(c.stepPerReading);
    EXPECT_EQ(first.Levels(4), second.Levels(4)) << "step " << c.stepPerReading;
    EXPECT_EQ(first.random.randomSeed(), second.random.randomSeed());
  }
}

TEST(BuildSubstitutionTable, GivesOtherLevelsForOtherClockReadings) {
  // The readings differ by more than 1/32 second around noon, the finest
  // difference that the bits taken from the clock show there.
  ToolRun stopped(kNoon);
  ToolRun secondLater({12, 0, 1, 50});
  ToolRun advancing(kNoon);
  advancing.clock.AdvanceEachReading(10);
  const auto levelsOfStopped = stopped.Levels(3);
  const auto levelsOfSecondLater = secondLater.Levels(3);
  const auto levelsOfAdvancing = advancing.Levels(3);
  for (std::size_t level = 0; level < 3; ++level) {
    EXPECT_NE(levelsOfStopped[level], levelsOfSecondLater[level]) << level;
    EXPECT_NE(levelsOfStopped[level], levelsOfAdvancing[level]) << level;
    EXPECT_NE(levelsOfSecondLater[level], levelsOfAdvancing[level]) << level;
  }
}

// A WAD that lists its textures, texture 0 a name of no table: the draw
// must never land on a name the WAD lacks.
DrawRule DefinesAllBut(const std::set<std::string>& missing) {
  std::vector<TextureLayout> list = {{Filled("NOTABLE0"), 64, 64, {}}};
  for (const std::string& name : LoadTextureNames()) {
    if (!missing.contains(name)) list.push_back({name, 64, 128, {}});
  }
  return DrawRule::OfTableNames({}, list);
}

// The lookup the walk is given after the table's last draw.
NameLookup LookupOf(const SubstitutionTable& table,
                    const TextureGroupSet& kept = {}) {
  NameLookup lookup(table.sourceNames());
  table.ShowTo(lookup, kept);
  return lookup;
}

// The walk's lookup of the 8 bytes of field, as the substitute it writes or
// nothing.
std::optional<std::string> WalkSubstitute(const NameLookup& lookup,
                                          const std::string& field) {
  const auto [replaced, name] =
      lookup.Find(reinterpret_cast<const std::uint8_t*>(field.data()));
  if (!replaced) return std::nullopt;
  return std::string(name, 8);
}

// What the walk must write over field: the substitute of the first slot
// that holds it, byte for byte, where that slot has one, as the original's
// scan of the table found it.
std::optional<std::string> SubstituteByScan(const SubstitutionTable& table,
                                            const std::string& field) {
  const std::vector<std::string>& names = table.sourceNames();
  const auto slot = std::find(names.begin(), names.end(), field);
  if (slot == names.end()) return std::nullopt;
  const std::string& substitute =
      table.substituteNames()[static_cast<std::size_t>(slot - names.begin())];
  if (substitute.empty()) return std::nullopt;
  return substitute;
}

TEST(FindSubstitute, GivesWhatAScanGivesForEveryNameAndEveryOneByteChange) {
  ToolRun run(kNoon);
  // Before the first draw no slot has a substitute.
  const NameLookup undrawn = LookupOf(*run.table);
  for (const std::string& name : run.table->sourceNames()) {
    EXPECT_EQ(WalkSubstitute(undrawn, name), std::nullopt) << name.c_str();
  }
  // Then with every slot drawn, and with some left without one.
  const DrawRule lacksGroupFive = DefinesAllBut(
      {Filled("DOORSTOP"), Filled("DOORTRAK"), Filled("SW1VINE")});
  for (const DrawRule& rule : {DrawRule(), lacksGroupFive}) {
    run.Follow(rule);
    run.table->BuildSubstitutionTable();
    std::vector<std::string> fields = {std::string(8, '\0'), "-\0\0\0\0\0\0\0"s,
                                       std::string(8, '\xff')};
    for (const std::string& name : run.table->sourceNames()) {
      fields.push_back(name);
      for (std::size_t at = 0; at < name.size(); ++at) {
        for (const char change : {'\0', 'A', '\x80', '\xff'}) {
          std::string changed = name;
          changed[at] = static_cast<char>(changed[at] ^ change ^ 1);
          fields.push_back(changed);
        }
      }
    }
    const NameLookup lookup = LookupOf(*run.table);
    for (const std::string& field : fields) {
      ASSERT_EQ(WalkSubstitute(lookup, field),
                SubstituteByScan(*run.table, field))
          << field.c_str();
    }
  }
  const NameLookup last = LookupOf(*run.table);
  EXPECT_EQ(WalkSubstitute(last, Filled("DOORSTOP")), std::nullopt);
  EXPECT_EQ(WalkSubstitute(last, "SLADSKUL"), std::nullopt);
  EXPECT_NE(WalkSubstitute(last, Filled("SW1STONE")), std::nullopt);
}

TEST(FindSubstitute, WritesASubstituteThatIsTheNameItself) {
  // Group 5 is "DOORSTOP" and "DOORTRAK": about one level in two, slot 51
  // draws its own name, and the walk still writes it.
  ToolRun run(kNoon);
  run.clock.AdvanceEachReading(13);
  int drawnItself = 0;
  for (int level = 0; level < 20; ++level) {
    run.table->BuildSubstitutionTable();
    if (run.table->substituteNames()[51] != Filled("DOORSTOP")) continue;
    ++drawnItself;
    EXPECT_EQ(WalkSubstitute(LookupOf(*run.table), Filled("DOORSTOP")),
              Filled("DOORSTOP"));
  }
  EXPECT_GT(drawnItself, 0);
}

// A kept group is drawn as any other, so that every draw after it stays
// that of a run that keeps nothing; only the walk is given nothing for the
// names in it, and for every other name what it is given without keeping.
TEST(SubstitutionTable, DrawsKeptGroupsButGivesTheWalkNothingForThem) {
  const TextureNames names = LoadTextureNames();
  std::vector<TextureGroupSet> keptSets;
  for (std::size_t g = 0; g < textureGroups.size(); ++g) {
    keptSets.emplace_back().set(g);
  }
  keptSets.push_back(TextureGroupSet().set(0).set(3).set(6));
  keptSets.push_back(TextureGroupSet().set());
  for (const TextureGroupSet& kept : keptSets) {
    SCOPED_TRACE("kept " + kept.to_string());
    ToolRun plain(kNoon);
    ToolRun keeping(kNoon, RandomSource::kStartSeed, kept);
    for (int level = 0; level < 3; ++level) {
      plain.table->BuildSubstitutionTable();
      keeping.table->BuildSubstitutionTable();
      ASSERT_EQ(keeping.table->substituteNames(),
                plain.table->substituteNames());
      const NameLookup keepingLookup = LookupOf(*keeping.table, kept);
      const NameLookup plainLookup = LookupOf(*plain.table);
      for (int slot = 0; slot < kTextureCount; ++slot) {
        bool inKeptGroup = false;
        for (std::size_t g = 0; g < textureGroups.size(); ++g) {
          inKeptGroup =
              inKeptGroup || (kept[g] && slot >= textureGroups[g].first &&
                              slot <= textureGroups[g].last);
        }
        EXPECT_EQ(WalkSubstitute(keepingLookup, names[slot]),
                  inKeptGroup ? std::nullopt
                              : WalkSubstitute(plainLookup, names[slot]))
            << names[slot].c_str();
      }
    }
  }
}

// COMPUTE3 stands in the walls of groups 9 and 10: kept with either, while
// the names on each side of it change with their own group only.
TEST(SubstitutionTable, KeepsComputeThreeWithEitherOfItsGroups) {
  struct Case {
    TextureGroupSet kept;
    bool compute2;  // the last name of group 9 but COMPUTE3
    bool compute3;
    bool brownwel;  // the first of group 10 but COMPUTE3
  };
  const Case cases[] = {
      {TextureGroupSet().set(8), true, true, false},
      {TextureGroupSet().set(9), false, true, true},
      {TextureGroupSet().set(8).set(9), true, true, true},
      {TextureGroupSet().set(5), false, false, false},
  };
  for (const Case& c : cases) {
    ToolRun run(kNoon, RandomSource::kStartSeed, c.kept);
    run.table->BuildSubstitutionTable();
    const NameLookup lookup = LookupOf(*run.table, c.kept);
    EXPECT_EQ(!WalkSubstitute(lookup, Filled("COMPUTE2")), c.compute2);
    EXPECT_EQ(!WalkSubstitute(lookup, Filled("COMPUTE3")), c.compute3);
    EXPECT_EQ(!WalkSubstitute(lookup, Filled("BROWNWEL")), c.brownwel);
  }
}

TEST(BuildSubstitutionTable, DrawsAsWithoutAFilterWhenTheWadDefinesEveryName) {
  const DrawRule definesAll = DefinesAllBut({});
  for (const int step : {0, 7}) {
    ToolRun plain(kNoon);
    ToolRun filtered(kNoon);
    plain.clock.AdvanceEachReading(step);
    filtered.clock.AdvanceEachReading(step);
    EXPECT_EQ(plain.Levels(3), filtered.Levels(3, definesAll));
    EXPECT_EQ(plain.random.randomSeed(), filtered.random.randomSeed());
  }
}

TEST(BuildSubstitutionTable, DrawsAgainWithoutReseedingOnANameTheWadLacks) {
  // At midnight slot 1 first draws C39EC3, r = 26, "SW2HOT". Drawn again
  // from C39EC3 itself: C39EC3 * FD43FD = B70000 (C3 * FD = B7 in bits
  // 16-23) + E0EFB7 (12820163 * 43FD mod 2^24) = 97EFB7, + C39EC3 =
  // 5B8E7A (5998202): r = 11.80 + 1 = 12, "SW1METAL".
  ToolRun run(kMidnight);
  run.Follow(DefinesAllBut({Filled("SW2HOT")}));
  run.table->BuildSubstitutionTable();
  EXPECT_EQ(run.table->substituteNames()[0], Filled("SW1METAL"));
}

TEST(BuildSubstitutionTable, LeavesAGroupWithoutADefinedNameUnsubstituted) {
  const std::set<std::string> missing = {
      Filled("DOORSTOP"), Filled("DOORTRAK"), Filled("SW2HOT"),
      Filled("BIGDOOR1"), Filled("COMPUTE3"), Filled("WOOD1"),
  };
  const std::vector<std::set<std::string>> members = MembersOfEveryGroup();
  ToolRun run({20, 15, 0, 0});
  run.clock.AdvanceEachReading(23);
  run.table->BuildSubstitutionTable();
  ASSERT_NE(run.table->substituteNames()[51], "");
  for (const std::vector<std::string>& level :
       run.Levels(30, DefinesAllBut(missing))) {
    EXPECT_EQ(level[51], "");
    EXPECT_EQ(level[52], "");
    for (int slot = 0; slot <= 210; ++slot) {
      if (slot == 51 || slot == 52) continue;
      ASSERT_TRUE(members[GroupIndexOf(slot)].contains(level[slot]))
          << "slot " << slot;
      ASSERT_FALSE(missing.contains(level[slot]))
          << "slot " << slot << " got " << level[slot];
    }
  }
}

// The doors of group 3 ("DOOR1" to "ICKDOOR1", slots 40 to 44) and the
// steps of group 8 ("STEP1" to "STEPLAD1", slots 91 to 97) in three sizes
// each, as Freedoom has them; "STEP4" is undefined and "STEP5" alone of its
// size.
std::optional<TextureSize> FixtureSizeOf(std::string_view name) {
  static const std::map<std::string, TextureSize> sizes = {
      {Filled("DOOR1"), {64, 72}},    {Filled("DOOR3"), {64, 72}},
      {Filled("DOORHI"), {64, 128}},  {Filled("EXITDOOR"), {128, 72}},
      {Filled("ICKDOOR1"), {64, 72}}, {Filled("STEP1"), {32, 8}},
      {Filled("STEP2"), {32, 8}},     {Filled("STEP3"), {32, 16}},
      {Filled("STEP5"), {64, 16}},    {Filled("STEP6"), {32, 16}},
      {Filled("STEPLAD1"), {32, 8}},
  };
  const auto found = sizes.find(std::string(name));
  if (found == sizes.end()) return std::nullopt;
  return found->second;
}

// The fixture's names as a list, texture 0 first, and the rule that keeps
// their sizes.
DrawRule FixtureRule(const std::string& first) {
  std::vector<TextureLayout> list = {{first, 64, 128, {}}};
  for (const std::string& name : LoadTextureNames()) {
    if (const std::optional<TextureSize> size = FixtureSizeOf(name);
        size && name != first) {
      list.push_back({name, size->width, size->height, {}});
    }
  }
  return DrawRule::OfTableNames({.size = SizeRule::kSameSize}, list);
}

TEST(BuildSubstitutionTable, KeepsEachSlotsSizeAndDrawsEveryNameOfIt) {
  const TextureNames names = LoadTextureNames();
  ToolRun run({7, 45, 0, 0});
  run.clock.AdvanceEachReading(29);
  std::map<int, std::set<std::string>> drawn;
  for (const std::vector<std::string>& level :
       run.Levels(60, FixtureRule(Filled("NOTABLE0")))) {
    for (int slot : {40, 41, 42, 43, 44, 91, 92, 93, 94, 95, 96, 97}) {
      if (!FixtureSizeOf(names[slot])) {
        EXPECT_EQ(level[slot], "") << "undefined slot " << slot;
        continue;
      }
      ASSERT_EQ(FixtureSizeOf(level[slot]), FixtureSizeOf(names[slot]))
          << "slot " << slot << " got " << level[slot];
      drawn[slot].insert(level[slot]);
    }
  }
  const std::set<std::string> doors72 = {Filled("DOOR1"), Filled("DOOR3"),
                                         Filled("ICKDOOR1")};
  const std::set<std::string> steps8 = {Filled("STEP1"), Filled("STEP2"),
                                        Filled("STEPLAD1")};
  const std::set<std::string> steps16 = {Filled("STEP3"), Filled("STEP6")};
  EXPECT_EQ(drawn[40], doors72);
  EXPECT_EQ(drawn[44], doors72);
  EXPECT_EQ(drawn[42], std::set<std::string>{Filled("DOORHI")});
  EXPECT_EQ(drawn[91], steps8);
  EXPECT_EQ(drawn[97], steps8);
  EXPECT_EQ(drawn[93], steps16);
  EXPECT_EQ(drawn[95], std::set<std::string>{Filled("STEP5")});
}

// A slot whose own name may not be drawn, as the list's first texture, and
// which no other name of its group matches in size, is left alone.
TEST(BuildSubstitutionTable, LeavesASlotWithoutANameOfItsSizeUnsubstituted) {
  ToolRun run(kNoon);
  run.clock.AdvanceEachReading(3);
  for (const std::vector<std::string>& level :
       run.Levels(5, FixtureRule(Filled("DOORHI")))) {
    EXPECT_EQ(level[42], "");
    EXPECT_EQ(FixtureSizeOf(level[40]), (TextureSize{64, 72}));
  }
}

// Names beyond the table's that join its groups: two door tracks, a
// switch, and plain walls, each of the size of the table's walls.
std::vector<JoiningName> Joining() {
  return {{Filled("DOORTRK2"), TextureGroupId::kDoorTracks},
          {Filled("DOORTRK3"), TextureGroupId::kDoorTracks},
          {Filled("SW1PANEL"), TextureGroupId::kSwitches},
          {Filled("ROCK4"), TextureGroupId::kPlainWalls},
          {Filled("ZIMMER8"), TextureGroupId::kPlainWalls}};
}

// The first slots of groups 1 to 5 drawn as the original drew a group:
// re-seeded before each slot, over the draw numbers 1 to last + 1, rejected
// below the group; a group's joined names stand after its last slot, so
// group 5 (51 and 52) with two joined names is drawn over 1 to 55.
TEST(ShuffleGroup, DrawsJoinedNamesAsIfTheyStoodAfterTheGroupsLastSlot) {
  FixedClock clock(kNoon);
  RandomSource random;
  const std::vector<JoiningName> joining = Joining();
  SubstitutionTable table(LoadTextureNames(), random, clock, joining);
  const std::vector<std::string>& names = table.sourceNames();
  ASSERT_EQ(names.size(), 217u);
  ASSERT_EQ(names[212], Filled("DOORTRK2"));
  ASSERT_EQ(names[214], Filled("SW1PANEL"));
  FixedClock expectedClock(kNoon);
  RandomSource expectedRandom;
  // Slots 51 and 52, then the joined 212 and 213, by draw number 51 to 54.
  const std::vector<int> doorTracks = {51, 52, 212, 213};
  for (int level = 0; level < 5; ++level) {
    SubstitutionTableTesting::ShuffleGroup(table, 4);
    for (const int slot : doorTracks) {
      expectedRandom.ReseedFromClock(expectedClock);
      int r = 0;
      while (r < 51) r = DrawnSlot(expectedRandom.NextRandom(), 55) - 1;
      EXPECT_EQ(table.substituteNames()[slot], names[doorTracks[r - 51]])
          << "level " << level << " slot " << slot;
    }
  }
}

TEST(BuildSubstitutionTable, DrawsJoinedNamesOnlyInTheirGroupAndAllOfThem) {
  ToolRun plain(kNoon);
  FixedClock clock(kNoon);
  RandomSource random;
  const std::vector<JoiningName> joining = Joining();
  SubstitutionTable table(LoadTextureNames(), random, clock, joining);
  clock.AdvanceEachReading(71);
  std::vector<std::set<std::string>> members = MembersOfEveryGroup();
  for (const JoiningName& name : joining) {
    members[IndexOf(name.group)].insert(name.name);
  }
  std::vector<std::set<std::string>> drawn(textureGroups.size());
  for (int level = 0; level < 200; ++level) {
    table.BuildSubstitutionTable();
    for (int slot = 0; slot < 217; ++slot) {
      if (slot == 211) continue;  // SLADSKUL
      const std::size_t group =
          slot < 212 ? GroupIndexOf(slot) : IndexOf(joining[slot - 212].group);
      const std::string& substitute = table.substituteNames()[slot];
      ASSERT_TRUE(members[group].contains(substitute))
          << "slot " << slot << " got " << substitute;
      drawn[group].insert(substitute);
    }
  }
  EXPECT_EQ(drawn, members);
  // The walk writes the joined names' substitutes too.
  const NameLookup lookup = LookupOf(table);
  for (const JoiningName& name : joining) {
    EXPECT_TRUE(WalkSubstitute(lookup, name.name)) << name.name;
  }
}

// A kept group keeps the names that joined it.
TEST(SubstitutionTable, KeepsTheJoinedNamesOfAKeptGroup) {
  FixedClock clock(kNoon);
  RandomSource random;
  const std::vector<JoiningName> joining = Joining();
  SubstitutionTable table(LoadTextureNames(), random, clock, joining);
  table.BuildSubstitutionTable();
  const NameLookup lookup = LookupOf(table, TextureGroupSet().set(4).set(8));
  for (const JoiningName& name : joining) {
    EXPECT_EQ(WalkSubstitute(lookup, name.name).has_value(),
              name.group != TextureGroupId::kDoorTracks &&
                  name.group != TextureGroupId::kPlainWalls)
        << name.name;
  }
}

// Thousands of joined names, as a megawad's list holds, spread by the hash
// whose memory grows with them: the walk still finds exactly what a scan
// finds.
TEST(FindSubstitute, GivesWhatAScanGivesForThousandsOfJoinedNames) {
  std::vector<JoiningName> joining;
  for (int i = 0; i < 4000; ++i) {
    joining.push_back({Filled(std::string("W").append(std::to_string(i))),
                       static_cast<TextureGroupId>(i % 10)});
  }
  FixedClock clock(kNoon);
  RandomSource random;
  SubstitutionTable table(LoadTextureNames(), random, clock, joining,
                          DefinesAllBut({Filled("SW1VINE"), Filled("DOOR3")}));
  table.BuildSubstitutionTable();
  std::vector<std::string> fields = {std::string(8, '\0'), Filled("W4000"),
                                     Filled("w12"), "W12\0\0\0\0X"s};
  for (const std::string& name : table.sourceNames()) {
    fields.push_back(name);
    std::string changed = name;
    changed[1] = static_cast<char>(changed[1] ^ 0x20);
    fields.push_back(changed);
  }
  const NameLookup lookup = LookupOf(table);
  for (const std::string& field : fields) {
    ASSERT_EQ(WalkSubstitute(lookup, field), SubstituteByScan(table, field))
        << field.c_str();
  }
}

// A list of textures by name, each a grey of the lightness given, texture 0
// a name of no table; and the rule that draws every texture of it by its
// look.
DrawRule GreysRule(
    const std::vector<std::pair<const char*, double>>& greys,
    const DrawOptions& options,
    const std::function<TextureSize(double)>& sizeOf = [](double) {
      return TextureSize{64, 16};
    }) {
  std::vector<TextureLayout> list = {{Filled("NOTABLE0"), 64, 64, {}}};
  std::vector<TextureLook> looks = {{Look{{0, 0, 0}, 5}, false}};
  for (const auto& [name, lightness] : greys) {
    const TextureSize size = sizeOf(lightness);
    list.push_back({Filled(name), size.width, size.height, {}});
    looks.push_back({Look{{lightness, 0, 0}, 5}, false});
  }
  return DrawRule::OfWholeList(options, list, looks, {}, GameMode::kCommercial);
}

// The steps of group 8 ("STEP1" to "STEPLAD1", slots 91 to 97) and two
// joined steps, each a grey of its own lightness: 10, 20, ... in slot
// order, "STEP4" without a look (nor a definition).
const std::vector<std::pair<const char*, double>> kStepGreys = {
    {"STEP1", 10}, {"STEP2", 20},    {"STEP3", 30},   {"STEP5", 50},
    {"STEP6", 60}, {"STEPLAD1", 70}, {"STEPTOP", 80}, {"STEPBIG", 90}};

// Each step draws among the four steps nearest it in look, never itself;
// with --same-size among the nearest of its size; one without a look, or
// without a look-alike, gets no substitute.
TEST(BuildSubstitutionTable, DrawsAmongTheFourNearestLooksOfTheGroup) {
  const std::vector<JoiningName> joining = {
      {Filled("STEPTOP"), TextureGroupId::kSteps},
      {Filled("STEPBIG"), TextureGroupId::kSteps}};
  // Half the steps 32 wide and half 64: STEP1, STEP3, STEP6 and STEPTOP,
  // STEP2, STEP5, STEPLAD1 and STEPBIG.
  const auto stepSizeOf = [](double lightness) {
    const int tens = static_cast<int>(lightness) / 10;
    const bool narrow = tens == 1 || tens == 3 || tens == 6 || tens == 8;
    return TextureSize{static_cast<std::int16_t>(narrow ? 32 : 64), 16};
  };
  constexpr DrawOptions kEveryLook{.names = DrawnNames::kEveryTexture,
                                   .look = LookRule::kSameLook};
  constexpr DrawOptions kEveryLookOfItsSize{.names = DrawnNames::kEveryTexture,
                                            .size = SizeRule::kSameSize,
                                            .look = LookRule::kSameLook};
  struct Case {
    const char* what;
    DrawRule rule;
    std::map<std::string, std::set<std::string>> drawn;
  };
  const auto set = [](std::initializer_list<const char*> names) {
    std::set<std::string> filled;
    for (const char* name : names) filled.insert(Filled(name));
    return filled;
  };
  const Case cases[] = {
      {"any size",
       GreysRule(kStepGreys, kEveryLook),
       {{Filled("STEP1"), set({"STEP2", "STEP3", "STEP5", "STEP6"})},
        {Filled("STEP5"), set({"STEP3", "STEP6", "STEP2", "STEPLAD1"})},
        {Filled("STEPBIG"), set({"STEPTOP", "STEPLAD1", "STEP6", "STEP5"})},
        {Filled("STEP4"), {""}}}},
      {"its own size",
       GreysRule(kStepGreys, kEveryLookOfItsSize, stepSizeOf),
       {{Filled("STEP1"), set({"STEP3", "STEP6", "STEPTOP"})},
        {Filled("STEP5"), set({"STEP2", "STEPLAD1", "STEPBIG"})},
        {Filled("STEPBIG"), set({"STEPLAD1", "STEP5", "STEP2"})},
        {Filled("STEP4"), {""}}}},
  };
  for (const Case& c : cases) {
    FixedClock clock(kNoon);
    clock.AdvanceEachReading(17);
    RandomSource random;
    ASSERT_EQ(c.rule.joining(), joining) << c.what;
    SubstitutionTable table(LoadTextureNames(), random, clock, joining, c.rule);
    std::map<std::string, std::set<std::string>> drawn;
    for (int level = 0; level < 100; ++level) {
      table.BuildSubstitutionTable();
      for (int slot : {91, 94, 95, 213}) {
        drawn[table.sourceNames()[slot]].insert(table.substituteNames()[slot]);
      }
    }
    EXPECT_EQ(drawn, c.drawn) << c.what;
  }
}

// A slot drawn by its look is re-seeded, then given the look-alike that one
// step of the random source picks among its own, each as likely: the same
// state carries over from slot to slot, group to group and level to level.
TEST(BuildSubstitutionTable, DrawsALookAlikeInOneStepOfTheRandomSource) {
  const std::vector<JoiningName> joining = {
      {Filled("STEPTOP"), TextureGroupId::kSteps},
      {Filled("STEPBIG"), TextureGroupId::kSteps}};
  const DrawRule rule = GreysRule(
      kStepGreys,
      {.names = DrawnNames::kEveryTexture, .look = LookRule::kSameLook});
  FixedClock clock(kNoon);
  clock.AdvanceEachReading(13);
  RandomSource random;
  SubstitutionTable table(LoadTextureNames(), random, clock, joining, rule);
  FixedClock expectedClock(kNoon);
  expectedClock.AdvanceEachReading(13);
  RandomSource expectedRandom;
  const std::vector<std::string>& names = table.sourceNames();
  for (int level = 0; level < 3; ++level) {
    table.BuildSubstitutionTable();
    std::vector<std::string> expected(names.size());
    for (std::size_t g = 0; g < textureGroups.size(); ++g) {
      std::vector<std::size_t> slots;
      for (int slot = textureGroups[g].first; slot <= textureGroups[g].last;
           ++slot) {
        slots.push_back(static_cast<std::size_t>(slot));
      }
      for (std::size_t i = 0; i < joining.size(); ++i) {
        if (IndexOf(joining[i].group) == g) slots.push_back(212 + i);
      }
      std::vector<std::string> members;
      for (const std::size_t slot : slots) members.push_back(names[slot]);
      const GroupChoices choices = rule.ChoicesIn(members);
      for (std::size_t place = 0; place < slots.size(); ++place) {
        expected[slots[place]].clear();
        if (!choices.HasChoice(place)) continue;
        expectedRandom.ReseedFromClock(expectedClock);
        const std::span<const std::uint32_t> alike =
            choices.LookAlikesOf(place);
        const int r = DrawnSlot(expectedRandom.NextRandom(),
                                static_cast<int>(alike.size()));
        expected[slots[place]] = members[alike[r - 1]];
      }
    }
    EXPECT_EQ(table.substituteNames(), expected) << "level " << level;
    EXPECT_EQ(random.randomSeed(), expectedRandom.randomSeed());
  }
}

// A name the table holds twice is one look-alike, drawn twice as often.
TEST(BuildSubstitutionTable, CountsARepeatedNameOnceAmongTheNearest) {
  // In group 9 only the marbles and METAL have looks, in a row of greys:
  // MARBLE1 10, MARBLE2 (twice) 20, MARBLE3 30, METAL 40, METAL1 50.
  ToolRun run(kNoon);
  run.clock.AdvanceEachReading(3);
  run.Follow(GreysRule({{"MARBLE1", 10},
                        {"MARBLE2", 20},
                        {"MARBLE3", 30},
                        {"METAL", 40},
                        {"METAL1", 50}},
                       {.look = LookRule::kSameLook}));
  std::map<std::string, int> drawn;
  for (int level = 0; level < 400; ++level) {
    run.table->BuildSubstitutionTable();
    ++drawn[run.table->substituteNames()[130]];  // MARBLE1
  }
  // Its four nearest: MARBLE2, MARBLE3, METAL, METAL1 (not a second
  // MARBLE2); MARBLE2 in two slots of five.
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_GT(drawn[Filled("MARBLE2")], drawn[Filled("MARBLE3")] * 3 / 2);
  EXPECT_GT(drawn[Filled("METAL1")], 0);
}

}  // namespace
}  // namespace kv
