// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_BENCH_SCALE_WAD_H_
#define KVELLAN6_BENCH_SCALE_WAD_H_

#include <ostream>

namespace kv::bench {

// A line refers to its sides by 16-bit numbers, 0xFFFF meaning "no side", so
// a level the game can load holds at most 65,535 side definitions.
inline constexpr int kMostSidedefs = 65535;
// E1M1 to E4M9.
inline constexpr int kMostLevels = 36;

struct ScaleWadShape {
  int levels = kMostLevels;     // from E1M1 on, in play order
  int records = kMostSidedefs;  // side definitions in each level's SIDEDEFS
};

// Writes an IWAD of shape.levels levels, each with the usual map lumps and
// shape.records side definitions drawn from a fixed seed, so that every
// WAD of one shape is the same file. Their empty fields and their names
// from the tool's table come as often as in Freedoom's maps; a TEXTURE1 lump
// defines every name used. Each level's SECTORS holds a sector for every
// eight side definitions, their floors and ceilings flats of the WAD's own,
// which follow the levels between F_START and F_END, the sky, slime, a pad
// and floors that hurt among them, for a run of the flats. Throws
// std::invalid_argument for a shape outside 1 to 36 levels, or one whose file
// would not fit 32-bit lump positions.
void WriteScaleWad(const ScaleWadShape& shape, std::ostream& out);

// A WAD of 36 levels whose side definitions hold only names the tool leaves
// alone, but for E4M9's, which hold names from its table: a run over all 36
// levels that changes the file has reached world 4.
void WriteProbeWad(std::ostream& out);

}  // namespace kv::bench

#endif  // KVELLAN6_BENCH_SCALE_WAD_H_
