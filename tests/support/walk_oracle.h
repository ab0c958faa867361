// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_SUPPORT_WALK_ORACLE_H_
#define KVELLAN6_TESTS_SUPPORT_WALK_ORACLE_H_

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "textures/texture_list.h"

namespace kv::testing {

// What the options in front of the switches asked of the run.
struct JobOptions {
  // The bytes of the game given with --iwad.
  std::optional<std::string> iwad;
  bool sameSize = false;
  // --every-texture: a name the texture list defines may change too, and
  // into any name of it; a table name still stays within its group.
  bool everyTexture = false;
  // --same-look: its draws are some of those the others allow.
  bool sameLook = false;
  // Whether the options need a texture list, without which the run stops.
  bool NeedsAList() const { return sameSize || everyTexture || sameLook; }
  // The groups --keep names, whose names stay as they are.
  TextureGroupSet kept;
};

// Compares a WAD before and after a run of the whole job with the given
// command tail, and describes the first change that the job may not make:
// a different length, a changed byte outside the texture fields that the
// walk visits in the chosen levels' whole side definitions, a changed field
// that held no table name, or one that now holds a name of another group;
// where a texture list counts, a name it lacks, its first texture (number
// 0, which the engines never draw), or with sameSize a name of another
// width or height; and a changed field whose name is of a kept group.
// Gives nothing when every change is a whole, proper substitution.
std::optional<std::string> FindDamage(const std::string& before,
                                      const std::string& after,
                                      const std::string& commandTail,
                                      const JobOptions& options = {});

// The 0-based offsets at which the texture fields begin that a run with the
// given command tail looks up in the WAD, and may write: those of the whole
// records that the walk of each chosen level's SIDEDEFS visits.
std::set<std::int64_t> VisitedFields(const std::string& wad,
                                     const std::string& commandTail,
                                     const JobOptions& options = {});

// Compares the PWAD a run with the given command tail wrote (-o) with the
// WAD it read, and describes the first way it is not what the job may
// write: anything but the lump KVELLAN6, text lines of "key: value" that
// name the PWAD's origin, then, for each chosen level in play order, its
// marker and
// the map lumps after it, byte for byte the WAD's, but for its SIDEDEFS,
// which may differ only as FindDamage allows, in the fields a walk of that
// lump alone visits. Gives nothing when it is all that.
std::optional<std::string> FindOutputDamage(const std::string& wad,
                                            const std::string& pwad,
                                            const std::string& commandTail,
                                            const JobOptions& options = {});

// Compares a WAD after a run with --flats in place (withFlats) with the WAD
// before it and after the same run without --flats (plain, which passed),
// and describes the first change the flats may not make: a byte that is
// not the plain run's outside the floor and ceiling fields of the whole
// records of a chosen level's SECTORS (its first after the marker); a
// changed field that held, or now holds, a name that is no flat of the WAD
// (a 4,096-byte lump between F_START or FF_START and F_END or FF_END), the
// sky, a pad or a frame of the engines' animated flats; or the changed
// floor of a sector that hurts. The oracle's own copy of the facts: DOOM's
// damaging specials 4, 5, 7, 11 and 16 in the low five bits, Boom's damage
// bits 0x60, MBF21's instant death 0x1000. Gives nothing when every change
// is one a run of the flats may make.
std::optional<std::string> FindFlatDamage(const std::string& before,
                                          const std::string& withFlats,
                                          const std::string& plain,
                                          const std::string& commandTail);

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_SUPPORT_WALK_ORACLE_H_
