// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/animation_lumps.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "base/fault.h"
#include "wad/little_endian.h"
#include "wad/lump_name.h"
#include "wad/lump_window.h"

namespace kv {
namespace {

// Gathers switch pairs and animated ranges from built-in lists and from the records of the
// SWITCHES and ANIMATED lumps. Both lump readers pass a callback to one record walker, which
// checks the lump's bounds and counts its records, while the callback decodes a record and says
// when the list has ended. Names from either source go through TextureNameOf, so that built-in and
// lump ranges compare alike.
constexpr std::size_t kNameField = 9;

// chocolate-doom's list, which Boom's ports ship as their default ANIMATED
// lump.
constexpr std::array<std::array<std::string_view, 2>, 13> kBuiltInRanges{{
    {"BLODGR1", "BLODGR4"},
    {"SLADRIP1", "SLADRIP3"},
    {"BLODRIP1", "BLODRIP4"},
    {"FIREWALA", "FIREWALL"},
    {"GSTFONT1", "GSTFONT3"},
    {"FIRELAV3", "FIRELAVA"},
    {"FIREMAG1", "FIREMAG3"},
    {"FIREBLU1", "FIREBLU2"},
    {"ROCKRED1", "ROCKRED3"},
    {"BFALL1", "BFALL4"},
    {"SFALL1", "SFALL4"},
    {"WFALL1", "WFALL4"},
    {"DBRAIN1", "DBRAIN4"},
}};

// chocolate-doom's list of flats, DOOM's first and DOOM II's after them.
constexpr std::array<std::array<std::string_view, 2>, 9> kBuiltInFlatRanges{{
    {"NUKAGE1", "NUKAGE3"},
    {"FWATER1", "FWATER4"},
    {"SWATER1", "SWATER4"},
    {"LAVA1", "LAVA4"},
    {"BLOOD1", "BLOOD3"},
    {"RROCK05", "RROCK08"},
    {"SLIME01", "SLIME04"},
    {"SLIME05", "SLIME08"},
    {"SLIME09", "SLIME12"},
}};

template <std::size_t kCount>
std::vector<AnimatedRange> RangesOf(
    const std::array<std::array<std::string_view, 2>, kCount>& list) {
  std::vector<AnimatedRange> ranges;
  for (const auto& [first, last] : list) {
    ranges.push_back({TextureNameOf(first), TextureNameOf(last)});
  }
  return ranges;
}

// Calls record(bytes) for each whole record of the lump, in order, until it
// returns false; a part-record at the end is no record.
template <typename Record>
void ForEachRecord(const GameLump& lump, std::size_t recordSize,
                   Record record) {
  const auto damaged = [&lump] {
    return UserFault(std::string(lump.file->faultTexts().damaged));
  };
  // Checked before the window is opened and before the size is used as unsigned.
  if (!lump.LiesInsideItsFile()) throw damaged();
  const auto size = static_cast<std::uint64_t>(lump.size);
  LumpWindow bytes(*lump.file, lump.filepos, lump.size);
  // Subtracting from size cannot wrap, since at moves on only past a whole record. A lump of 45
  // bytes with records of 20 gives those at 0 and 20, and the 5 bytes left over end the loop.
  for (std::uint64_t at = 0, n = 0; size - at >= recordSize;
       at += recordSize, ++n) {
    // Exactly kMaxAnimationRecords records pass; one more whole record throws before it is looked
    // at, even if it would have ended the list.
    if (n == kMaxAnimationRecords) throw damaged();
    if (!record(bytes.At(at, recordSize))) return;
  }
}

}  // namespace

std::vector<SwitchPair> ReadSwitchesLump(const GameLump& lump) {
  constexpr std::size_t kRecordSize = 2 * kNameField + 2;
  std::vector<SwitchPair> pairs;
  ForEachRecord(lump, kRecordSize, [&pairs](std::string_view record) {
    const std::int16_t episode =
        DecodeLittleEndian16(record.substr(2 * kNameField, 2));
    // Only zero ends the list; a negative episode is kept as a pair.
    if (episode == 0) return false;
    pairs.push_back({TextureNameOf(record.substr(0, kNameField)),
                     TextureNameOf(record.substr(kNameField, kNameField)),
                     episode});
    return true;
  });
  return pairs;
}

std::vector<AnimatedRange> ReadAnimatedLump(const GameLump& lump,
                                            AnimatedKind kind) {
  constexpr std::size_t kRecordSize = 1 + 2 * kNameField + 4;
  constexpr std::uint8_t kEnd = 0xFF;
  const bool textures = kind == AnimatedKind::kTextures;
  std::vector<AnimatedRange> ranges;
  ForEachRecord(lump, kRecordSize, [&](std::string_view record) {
    // Unsigned, because a plain char may be signed and 0xFF would then never equal kEnd.
    const auto recordKind = static_cast<std::uint8_t>(record[0]);
    // Tested before the kind, since 255 has bit 0 set too and would pass for a texture range.
    if (recordKind == kEnd) return false;
    // Only bit 0 counts: kind 3 is read as textures and kind 2 as flats. Records of the other kind
    // are skipped but still count towards the limit.
    if (((recordKind & 1) != 0) == textures) {
      // The record holds the last name at byte 1 and the first at byte 10, so the two are swapped
      // into AnimatedRange's order.
      ranges.push_back(
          {TextureNameOf(record.substr(1 + kNameField, kNameField)),
           TextureNameOf(record.substr(1, kNameField))});
    }
    return true;
  });
  return ranges;
}

GameAnimations ReadGameAnimations(const GameLumps& lumps) {
  const std::string names[] = {"SWITCHES", "ANIMATED"};
  const std::vector<std::optional<GameLump>> found = lumps.FindEach(names);
  GameAnimations animations;
  // Answers come in the order of names. A SWITCHES lump without pairs still sets switches, to an
  // empty list, which keeps it apart from no lump at all.
  if (found[0]) {
    animations.switches = ReadSwitchesLump(*found[0]);
  }
  if (found[1]) {
    animations.ranges = ReadAnimatedLump(*found[1]);
  }
  return animations;
}

std::vector<AnimatedRange> BuiltInAnimatedRanges() {
  return RangesOf(kBuiltInRanges);
}

std::vector<AnimatedRange> BuiltInAnimatedFlatRanges() {
  return RangesOf(kBuiltInFlatRanges);
}

std::vector<AnimatedRange> AnimatedFlatRanges(const GameLumps& lumps) {
  std::vector<AnimatedRange> ranges = BuiltInAnimatedFlatRanges();
  const std::string names[] = {"ANIMATED"};
  if (const std::optional<GameLump> lump = lumps.FindEach(names)[0]) {
    const std::vector<AnimatedRange> own =
        ReadAnimatedLump(*lump, AnimatedKind::kFlats);
    // Appended without looking for duplicates, so a range in both lists appears twice.
    ranges.insert(ranges.end(), own.begin(), own.end());
  }
  return ranges;
}

}  // namespace kv
