// SPDX-License-Identifier: GPL-2.0-or-later
// The I/O floor of the job, for bench/run to set the job's time beside.
//
//   io_floor [--windowed] [--flats] WAD FIRST LAST
//       levels FIRST to LAST in play order: 1 is E1M1 (or MAP01), 36 is E4M9;
//       each lump read and written whole, or with --windowed in the job's
//       windows of 256 KiB; with --flats their SECTORS lumps too, as a run
//       of the flats walks them
//
// Prints what it moved: "io_floor: 36 lumps, 70777800 bytes".

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "io_floor.h"

int main(int argc, char* argv[]) {
  bool windowed = false;
  bool flats = false;
  int at = 1;
  for (; at < argc; ++at) {
    if (std::strcmp(argv[at], "--windowed") == 0) {
      windowed = true;
    } else if (std::strcmp(argv[at], "--flats") == 0) {
      flats = true;
    } else {
      break;
    }
  }
  char** words = argv + at - 1;
  if (argc - at != 3) {
    std::fprintf(stderr,
                 "usage: io_floor [--windowed] [--flats] WAD FIRST LAST\n");
    return 2;
  }
  try {
    const kv::bench::FloorWork work = kv::bench::MoveChosenLumps(
        words[1], std::stoi(words[2]), std::stoi(words[3]),
        windowed ? kv::bench::FloorReading::kWindowed
                 : kv::bench::FloorReading::kWhole,
        flats ? kv::bench::FloorLumps::kSidedefsAndSectors
              : kv::bench::FloorLumps::kSidedefs);
    std::printf("io_floor: %d lumps, %lld bytes\n", work.lumps,
                static_cast<long long>(work.bytes));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "io_floor: %s\n", error.what());
    return 1;
  }
  return 0;
}
