// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTURES_WALL_KIND_H_
#define KVELLAN6_TEXTURES_WALL_KIND_H_

#include <string_view>

namespace kv {

// What a wall tells a player beyond its look, which a substitute must tell
// as well: whether it shows what lies behind it, or burns or flows, and
// whether it marks a key's door or the way out.
enum class WallSurface {
  kSolid,
  // Holes, as a grate's or a fence's: on a two-sided line the player sees
  // through them, and on a solid wall the engines draw garbage in them.
  kSeeThrough,
  // Inside an animated range: the engines show it in turn with the others.
  kAnimated,
};

enum class WallCue {
  kNone,
  // The key that opens the door it marks.
  kRedKey,
  kYellowKey,
  kBlueKey,
  // The way out of the level.
  kExit,
};

struct WallKind {
  WallSurface surface = WallSurface::kSolid;
  WallCue cue = WallCue::kNone;
  bool operator==(const WallKind&) const = default;
};

// The cue a texture's name gives, upper case up to its first NUL: the key
// doors' stems DOORRED, DOORYEL and DOORBLU, and Freedoom's metal doors
// with a red or a yellow light, M_RDOOR and M_YDOOR, a key's colour; any
// name that holds EXIT (SW1EXIT, SW2EXIT, EXITDOOR, EXITSIGN, EXITSTON,
// Freedoom's EXITSGN2 and PNK4EXIT) the way out.
WallCue CueOfName(std::string_view name);

// The kind of a name of the built-in table read from the name alone, as a
// run that draws only the table's names reads it: MIDGRATE and MIDVINE2,
// the table's only textures with holes in DOOM and in the Freedoom games,
// show through, and the cue is the name's.
// Kept from the original (table-fire): the table's fire and blood
// (FIREWALL, FIRELAVA, BLODRIP1 and the like) are solid walls here, so that
// they keep the original's groups, and a plain wall may start or stop
// burning; --every-texture, which reads the game's animations, keeps them.
WallKind KindOfName(std::string_view name);

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_WALL_KIND_H_
