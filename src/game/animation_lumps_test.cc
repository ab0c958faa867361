// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/animation_lumps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fault.h"
#include "support/memory_file_system.h"
#include "support/test_game.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::LittleEndian32;
using testing::TestWad;
using testing::TextureField;
using testing::WadBuilder;

// Builds SWITCHES and ANIMATED lumps byte by byte, wraps them in a PWAD and checks what the
// readers make of them. The record helpers lay the fields out as the lumps hold them, and the
// fixture's Read loads a finished WAD and passes it to ReadGameAnimations. The tests cover where a
// list ends, which records are kept, how a missing lump differs from an empty list, and which
// lumps are refused as damage.
std::string Name9(const std::string& name) {
  std::string field = name;
  // Pads with NULs, so SW1A becomes four letters and five NULs; a name of 8 still gets one NUL to
  // end it.
  field.resize(9, '\0');
  return field;
}

std::string SwitchRecord(const std::string& off, const std::string& on,
                         std::uint16_t episode) {
  // 20 bytes: two names of 9, then the episode with its low byte first, so 1 becomes 01 00. The
  // braces make a string of those two characters; parentheses would take them for a count and a
  // fill character.
  return Name9(off) + Name9(on) +
         std::string{static_cast<char>(episode),
                     static_cast<char>(episode >> 8)};
}

// The last name goes before the first, so (1, "WFALL4", "WFALL1") is the range from WFALL1 to
// WFALL4. A record is 1 + 9 + 9 + 4 = 23 bytes.
std::string AnimatedRecord(std::uint8_t kind, const std::string& last,
                           const std::string& first) {
  std::string record(1, static_cast<char>(kind));
  record.append(Name9(last)).append(Name9(first)).append(LittleEndian32(8));
  return record;
}

class AnimationLumpsTest : public ::testing::Test {
 protected:
  GameAnimations Read(const std::string& wad) {
    TestWad loaded(files, "W.WAD", wad);
    return ReadGameAnimations(GameLumps({loaded.loaded()}));
  }
  MemoryFileSystem files;
};

// Each with the episode it is turned from; the engines read the field
// signed, so 0xFFFF is -1, turned in every game.
TEST_F(AnimationLumpsTest, SwitchPairsUpToEpisodeZero) {
  const GameAnimations animations =
      Read(WadBuilder("PWAD")
               .AddLump("SWITCHES", SwitchRecord("sw1brick", "SW2BRICK", 1) +
                                        SwitchRecord("PANELOFF", "PANELON", 3) +
                                        SwitchRecord("ANY1", "ANY2", 0xFFFF) +
                                        SwitchRecord("", "", 0) +
                                        SwitchRecord("AFTER", "END", 1))
               .Build());
  EXPECT_EQ(animations.switches,
            (std::vector<SwitchPair>{
                {TextureField("SW1BRICK"), TextureField("SW2BRICK"), 1},
                {TextureField("PANELOFF"), TextureField("PANELON"), 3},
                {TextureField("ANY1"), TextureField("ANY2"), -1}}));
  EXPECT_TRUE(animations.ranges.empty());
}

// Flats animate too; only textures are kept. A list without its end mark
// ends with its last whole record.
TEST_F(AnimationLumpsTest, TextureRangesUpToTheEndMark) {
  const GameAnimations animations = Read(
      WadBuilder("PWAD")
          .AddLump("ANIMATED", AnimatedRecord(1, "WFALL4", "WFALL1") +
                                   AnimatedRecord(0, "NUKAGE3", "NUKAGE1") +
                                   AnimatedRecord(3, "LAVAWAL2", "LAVAWAL1") +
                                   AnimatedRecord(0xFF, "", "") +
                                   AnimatedRecord(1, "AFTER2", "AFTER1"))
          .AddLump("SWITCHES", SwitchRecord("SW1A", "SW2A", 2) + "part")
          .Build());
  EXPECT_EQ(animations.ranges,
            (std::vector<AnimatedRange>{
                {TextureField("WFALL1"), TextureField("WFALL4")},
                {TextureField("LAVAWAL1"), TextureField("LAVAWAL2")}}));
  // Asserted, since the next line dereferences it. The four bytes of "part" are too few for a
  // 20-byte record and add no second pair.
  ASSERT_TRUE(animations.switches);
  EXPECT_EQ(animations.switches->size(), 1u);
}

// No SWITCHES lump is another thing than one of no switches, which an
// engine that reads it takes for a game where no switch turns.
TEST_F(AnimationLumpsTest, NoLumpsNoAnimations) {
  const GameAnimations none =
      Read(WadBuilder("PWAD").AddLump("PLAYPAL", "").Build());
  EXPECT_EQ(none.switches, std::nullopt);
  EXPECT_TRUE(none.ranges.empty());
  const GameAnimations empty = Read(
      WadBuilder("PWAD").AddLump("SWITCHES", SwitchRecord("", "", 0)).Build());
  // Holds only for a list that is there and empty; nullopt would not compare equal.
  EXPECT_EQ(empty.switches, std::vector<SwitchPair>{});
}

TEST_F(AnimationLumpsTest, LumpsPastTheFileOrOfTooManyRecordsAreDamage) {
  TestWad wad(files, "W.WAD",
              WadBuilder("PWAD")
                  .AddLump("SWITCHES", SwitchRecord("SW1A", "SW2A", 1))
                  .Build());
  GameLump past = *testing::FindLump(GameLumps({wad.loaded()}), "SWITCHES");
  // Only this copy of the entry is changed: it now claims 120 bytes for a lump of 20.
  past.size += 100;
  EXPECT_THROW(ReadSwitchesLump(past), UserFault);

  std::string endless;
  // The bound is inclusive, which makes one record more than the limit, with no end mark to stop
  // the reading sooner.
  for (std::size_t i = 0; i <= kMaxAnimationRecords; ++i) {
    endless += AnimatedRecord(1, "B", "A");
  }
  EXPECT_THROW(Read(WadBuilder("PWAD").AddLump("ANIMATED", endless).Build()),
               UserFault);
}

}  // namespace
}  // namespace kv
