// SPDX-License-Identifier: GPL-2.0-or-later
// A run of the fixed switches draws as the original tool drew, with one
// rule added: a slot takes a name only of its own kind (see-through, a
// red, a yellow or a blue key's door, the exit, or plain). Checked against
// a small model of the original's draw, written here from its description
// rather than from the tool's code, over seeds and over texture lists with
// and without the names of those kinds, the whole run in memory.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "run/run_driver.h"
#include "support/memory_file_system.h"
#include "support/program_runner.h"
#include "support/wad_builder.h"
#include "textures/texture_list.h"

namespace kv {
namespace {

using testing::Sidedef;
using testing::WadBuilder;

constexpr char kWad[] = "GAME.WAD";
constexpr int kLevels = 4;

// The original's ten groups, by slot from 1 (the table's slot s is
// textureList[s - 1]), in the order they are drawn.
constexpr int kGroups[10][2] = {{1, 33},   {34, 40},  {41, 45}, {46, 51},
                                {52, 53},  {54, 80},  {81, 91}, {92, 98},
                                {99, 144}, {144, 211}};

// The kinds a player reads from the table's names; every other is plain.
int KindOf(const std::string& name) {
  static const std::map<std::string, int> kinds = {
      {"MIDGRATE", 1}, {"MIDVINE2", 1}, {"DOORRED", 2}, {"DOORRED2", 2},
      {"DOORYEL", 3},  {"DOORYEL2", 3}, {"DOORBLU", 4}, {"DOORBLU2", 4},
      {"SW1EXIT", 5},  {"EXITDOOR", 5}};
  const auto found = kinds.find(name);
  return found == kinds.end() ? 0 : found->second;
}

// The original's draw of one run: its random source, re-seeded from a clock
// that moves on a hundredth at every reading, as the tool's does.
class OriginalDraw {
 public:
  // list: the texture list's names, texture 0 first; nothing where the WAD
  // has none, and every name may be drawn.
  OriginalDraw(int hundredthsSinceMidnight,
               const std::optional<std::vector<std::string>>& list)
      : clock_(hundredthsSinceMidnight) {
    if (list) {
      defined_.emplace(list->begin(), list->end());
      textureZero_ = list->front();
    }
  }

  // Each table name's substitute, as the walk writes it (that of the
  // name's first slot), for the next level; nothing for a name left alone.
  std::map<std::string, std::string> NextLevel() {
    std::map<int, std::string> drawn;
    for (const auto& [first, last] : kGroups) {
      for (int slot = first; slot <= last; ++slot) {
        drawn.erase(slot);
        if (!HasChoice(slot, first, last)) continue;
        Reseed();
        int r = 0;
        do {
          r = static_cast<int>(std::uint64_t{Next()} * last >> 24) + 1;
        } while (r < first || r > last || !MayGive(slot, r));
        drawn[slot] = Name(r);
      }
    }
    std::map<std::string, std::string> substitutes;
    for (int slot = 211; slot >= 1; --slot) {  // the first slot stands
      substitutes.erase(Name(slot));
      if (drawn.contains(slot)) substitutes[Name(slot)] = drawn[slot];
    }
    return substitutes;
  }

 private:
  static std::string Name(int slot) {
    return std::string(textureList[static_cast<std::size_t>(slot - 1)]);
  }
  bool MayGive(int slot, int r) const {
    const std::string name = Name(r);
    if (defined_ && (!defined_->contains(name) || name == textureZero_)) {
      return false;
    }
    return KindOf(Name(slot)) == KindOf(name);
  }
  bool HasChoice(int slot, int first, int last) const {
    for (int r = first; r <= last; ++r) {
      if (MayGive(slot, r)) return true;
    }
    return false;
  }
  // The seconds since midnight as a 32-bit float, widened: its upper 32
  // bits, folded to 16, go into bits 8 to 23 of the state.
  void Reseed() {
    const float seconds = static_cast<float>(clock_) / 100.0f;
    clock_ = (clock_ + 1) % (24 * 60 * 60 * 100);
    const auto upper = static_cast<std::uint32_t>(
        std::bit_cast<std::uint64_t>(static_cast<double>(seconds)) >> 32);
    const std::uint32_t folded = (upper >> 16) ^ (upper & 0xFFFF);
    state_ = (state_ & 0xFF) | (folded << 8);
  }
  std::uint32_t Next() {
    state_ = (state_ * 0xFD43FD + 0xC39EC3) & 0xFFFFFF;
    return state_;
  }

  int clock_;
  std::uint32_t state_ = 0x050000;
  std::optional<std::set<std::string>> defined_;
  std::string textureZero_;
};

// Every name of the table once, and two no table holds, each the upper
// texture of a side followed by an empty one, which the walk passes over.
std::vector<Sidedef> EveryNameOnce() {
  std::vector<Sidedef> sides;
  std::set<std::string> seen;
  for (const std::string_view name : textureList) {
    if (!seen.insert(std::string(name)).second) continue;
    sides.push_back({.upper = std::string(name)});
    sides.push_back({});
  }
  for (const char* other : {"SKY1", "ZZWOLF1"}) {
    sides.push_back({.upper = other});
    sides.push_back({});
  }
  return sides;
}

std::string Wad(const std::optional<std::vector<std::string>>& list) {
  WadBuilder builder;
  for (int level = 1; level <= kLevels; ++level) {
    builder.AddLevel("E1M" + std::to_string(level), EveryNameOnce());
  }
  if (list) builder.AddTextureLump("TEXTURE1", *list);
  return builder.Build();
}

// The table's names, texture 0 first, but those left out.
std::vector<std::string> ListWithout(const std::string& textureZero,
                                     const std::set<std::string>& left) {
  std::vector<std::string> list = {textureZero};
  std::set<std::string> seen = {textureZero};
  for (const std::string_view name : textureList) {
    if (!left.contains(std::string(name)) &&
        seen.insert(std::string(name)).second) {
      list.emplace_back(name);
    }
  }
  return list;
}

struct ListCase {
  const char* what;
  std::optional<std::vector<std::string>> list;
};

TEST(OriginalDrawRunTest, DrawsAsTheOriginalDrewEachNameWithinItsKind) {
  const std::set<std::string> kinds = {
      "MIDGRATE", "MIDVINE2", "DOORRED",  "DOORRED2", "DOORYEL",
      "DOORYEL2", "DOORBLU",  "DOORBLU2", "SW1EXIT",  "EXITDOOR"};
  const ListCase lists[] = {
      {"no texture list", std::nullopt},
      {"DOOM's names, AASTINKY first", ListWithout("AASTINKY", {})},
      // MIDGRATE, DOORRED and SW1EXIT alone of their kinds, the yellow
      // doors none, so that their slots take no reading.
      {"some of the kinds' names",
       ListWithout("NOTABLE0", {"MIDVINE2", "DOORRED2", "DOORYEL", "DOORYEL2",
                                "EXITDOOR"})},
      {"none of the kinds' names", ListWithout("NOTABLE0", kinds)},
  };
  const struct {
    TimeOfDay time;
    int hundredths;
  } seeds[] = {
      {{0, 0, 0, 0}, 0},
      {{12, 0, 0, 50}, 4320050},
      {{7, 45, 12, 34}, 2791234},
      // The clock passes midnight during the run.
      {{23, 59, 58, 0}, 8639800},
  };
  for (const ListCase& list : lists) {
    for (const auto& seed : seeds) {
      SCOPED_TRACE(std::string(list.what) + ", seed " +
                   std::to_string(seed.hundredths));
      MemoryFileSystem files;
      const std::string before = Wad(list.list);
      files.Add(kWad, before);
      testing::ProgramRunner runner(files);
      runner.clock.Set(seed.time);
      const testing::ProgramOutcome run = runner.Run("-LS11 -LE14 GAME.WAD");
      ASSERT_EQ(run.status, 0) << run.errors;
      const std::string after = files.Contents(kWad);

      OriginalDraw model(seed.hundredths, list.list);
      int level = 0, compared = 0;
      for (const testing::BuiltLump& lump : testing::ReadDirectoryOf(before)) {
        if (lump.name != "SIDEDEFS") continue;
        ++level;
        const std::map<std::string, std::string> substitutes =
            model.NextLevel();
        for (std::size_t at = lump.offset + 4; at < lump.offset + lump.size;
             at += 60) {
          const std::string found = before.substr(at, 8);
          const std::string name = found.substr(0, found.find('\0'));
          const auto substitute = substitutes.find(name);
          const std::string expected =
              substitute == substitutes.end()
                  ? found
                  : testing::TextureField(substitute->second);
          ASSERT_EQ(after.substr(at, 8), expected)
              << "E1M" << level << " " << name;
          ++compared;
        }
      }
      EXPECT_EQ(level, kLevels);
      EXPECT_EQ(compared, kLevels * 210);
    }
  }
}

}  // namespace
}  // namespace kv
