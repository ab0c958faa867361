// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_BENCH_IO_FLOOR_H_
#define KVELLAN6_BENCH_IO_FLOOR_H_

#include <cstdint>
#include <string>

namespace kv::bench {

struct FloorWork {
  int lumps = 0;
  std::int64_t bytes = 0;  // read, and as many written
};

// The lumps a job walks: a level's SIDEDEFS, and with --flats its SECTORS.
enum class FloorLumps { kSidedefs, kSidedefsAndSectors };

// The I/O floor of the job. For the levels first to last in play order (1 is
// E1M1, or MAP01 in a WAD without ExMy markers) it does the file work that
// the job cannot do without, and nothing else: it opens the WAD for reading
// and writing, reads the header and the directory, then reads each chosen
// level's SIDEDEFS lump (and SECTORS lump) whole and writes it back in
// place, once. The file keeps every byte. Throws std::runtime_error naming
// what failed.
FloorWork MoveChosenLumps(const std::string& path, int first, int last,
                          FloorLumps lumps = FloorLumps::kSidedefs);

}  // namespace kv::bench

#endif  // KVELLAN6_BENCH_IO_FLOOR_H_
