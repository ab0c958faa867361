// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_GAME_ANIMATION_LUMPS_H_
#define KVELLAN6_GAME_ANIMATION_LUMPS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/game_lumps.h"

namespace kv {

// Boom's engines let a WAD name its own switches and animated textures in
// two lumps, SWITCHES and ANIMATED, in place of the ones built into the
// game. Names are kept as the game compares them: upper case, NUL-filled
// to 8.

// A switch: the texture a wall shows before it is used, and after, and the
// first kind of game that turns it (1 shareware, 2 registered, 3 DOOM II,
// as GameMode numbers them): the engines turn it in a game of that number
// or higher, and one below 1 in every game, as they compare it signed.
struct SwitchPair {
  std::string off;
  std::string on;
  std::int16_t episode = 1;
  bool operator==(const SwitchPair&) const = default;
};

// Textures the game shows in turn: every texture whose number lies from
// first's to last's.
struct AnimatedRange {
  std::string first;
  std::string last;
  bool operator==(const AnimatedRange&) const = default;
};

// More records than any game's lumps hold; a lump of more is damaged.
inline constexpr std::size_t kMaxAnimationRecords = 16384;

// The pairs of a SWITCHES lump: records of 20 bytes, the off and the on
// texture's names in 9 bytes each and a 16-bit episode, up to one of
// episode 0 or the lump's end. Throws a UserFault of the file's damaged text
// ("WAD FILE IS DAMAGED") for a lump that reaches past the file or holds
// more than kMaxAnimationRecords records.
std::vector<SwitchPair> ReadSwitchesLump(const GameLump& lump);

// What an animated range runs over: textures, or flats.
enum class AnimatedKind { kTextures, kFlats };

// The ranges of one kind of an ANIMATED lump: records of 23 bytes, a kind
// (bit 0 set for textures, clear for flats, 255 ending the list), the last
// and the first name in 9 bytes each and a 32-bit speed, up to the end of
// the list or of the lump. Throws as ReadSwitchesLump.
std::vector<AnimatedRange> ReadAnimatedLump(
    const GameLump& lump, AnimatedKind kind = AnimatedKind::kTextures);

// The texture ranges the engines animate without an ANIMATED lump, in the
// order they list them. A range the list lacks the first texture of is
// passed over, as the engines pass it.
std::vector<AnimatedRange> BuiltInAnimatedRanges();

// The same of flats: DOOM's liquids, and DOOM II's, which every game
// animates whose flats hold the range's first. Its frames are the flats
// from the first's number to the last's in the flats' list.
std::vector<AnimatedRange> BuiltInAnimatedFlatRanges();

// Every range of flats that an engine animates in the game: the built-in
// ones, which engines without ANIMATED keep, and those of the last ANIMATED
// lump, which the others take in their place. Throws as ReadSwitchesLump,
// with the damaged text of the lump's file.
std::vector<AnimatedRange> AnimatedFlatRanges(const GameLumps& lumps);

// What the game's lumps say of its switches and animations: the pairs of
// the last SWITCHES lump that the game finds, nothing where there is none
// (an engine that reads the lump takes an empty one for no switches at
// all), and the texture ranges of the last ANIMATED lump, empty where there
// is none.
struct GameAnimations {
  std::optional<std::vector<SwitchPair>> switches;
  std::vector<AnimatedRange> ranges;
};

// Throws as ReadSwitchesLump, with the damaged text of the lump's file.
GameAnimations ReadGameAnimations(const GameLumps& lumps);

}  // namespace kv

#endif  // KVELLAN6_GAME_ANIMATION_LUMPS_H_
