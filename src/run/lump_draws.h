// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_RUN_LUMP_DRAWS_H_
#define KVELLAN6_RUN_LUMP_DRAWS_H_

#include <array>
#include <cstdint>
#include <memory>

#include "cli/kept_groups.h"
#include "levels/level_lookup.h"
#include "routes/level_route.h"
#include "run/game_draw_rule.h"
#include "run/run_account.h"
#include "screen/progress_display.h"
#include "textures/random_source.h"
#include "textures/texture_list.h"
#include "wad/wad_file.h"

namespace kv {

// The draw for one kind of lump a level's walk takes, the walls' of
// SIDEDEFS or the floors' and ceilings' of SECTORS: drawn afresh before
// every level, then walking each lump of its kind, a window at a time.
class LumpDraw {
 public:
  virtual ~LumpDraw() = default;
  // Draws every name's substitute for the next level.
  virtual void DrawLevel() = 0;
  // Walks lump, one of this draw's kind in the level of levelNumber, the
  // progress display following, handing route every stretch as the walk
  // leaves it, and counts the fields it looked up.
  virtual void Walk(const WalkedLump& lump, int levelNumber,
                    LevelRoute& route) = 0;
};

// What a run draws, chosen once from the game's rules: the walls always,
// the floors and ceilings only where the rules have flats. A level's walk
// asks for the draw of each lump's kind; a run without flats finds no
// SECTORS among its levels' walked lumps.
class LumpDraws {
 public:
  // What the draws read from and count into must outlive them. The walls
  // and the flats each have their own random source, started from the same
  // seed, so that the walls' draws are those of a run without flats.
  struct Sources {
    WadFile& wad;
    const TextureNames& sourceNames;
    RandomSource& wallRandomSource;
    RandomSource& flatRandomSource;
    TimeOfDay seed;
  };
  LumpDraws(const Sources& sources, const GameDrawRules& rules,
            const KeptGroups& kept, ProgressDisplay& progress,
            RunAccount& account);
  ~LumpDraws();

  // Draws afresh, for the next level, every draw the run has.
  void DrawLevel();
  // The draw for lump's kind.
  LumpDraw& For(const WalkedLump& lump);

 private:
  std::array<std::unique_ptr<LumpDraw>, 2> draws_;
};

}  // namespace kv

#endif  // KVELLAN6_RUN_LUMP_DRAWS_H_
