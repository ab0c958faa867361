// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_BENCH_IO_FLOOR_H_
#define KVELLAN6_BENCH_IO_FLOOR_H_

#include <cstdint>
#include <string>

namespace kv::bench {

struct FloorWork {
  int lumps = 0;
  int reads = 0;           // each followed by a write of the same bytes
  std::int64_t bytes = 0;  // read, and as many written
};

// How the floor moves a lump: whole, in one read and one write, or a window
// at a time, each read and written back before the next, as the job moves
// it. Which is faster depends on the lump: a window stays in a core's cache
// between its read and its write, and takes no memory that grows with the
// lump, but costs two calls for every window.
enum class FloorReading { kWhole, kWindowed };

// The window of the windowed floor, the job's own.
inline constexpr std::int64_t kFloorWindow = 1 << 18;

// The lumps a job walks: a level's SIDEDEFS, and with --flats its SECTORS.
enum class FloorLumps { kSidedefs, kSidedefsAndSectors };

// The I/O floor of the job. For the levels first to last in play order (1 is
// E1M1, or MAP01 in a WAD without ExMy markers) it does the file work that
// the job cannot do without, and nothing else: it opens the WAD for reading
// and writing, reads the header and the directory, then reads each chosen
// level's SIDEDEFS lump (and SECTORS lump) and writes it back in place,
// whole or a window at a time. The file keeps every byte. Throws
// std::runtime_error naming what failed.
FloorWork MoveChosenLumps(const std::string& path, int first, int last,
                          FloorReading reading = FloorReading::kWhole,
                          FloorLumps lumps = FloorLumps::kSidedefs);

}  // namespace kv::bench

#endif  // KVELLAN6_BENCH_IO_FLOOR_H_
