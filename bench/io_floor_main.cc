// SPDX-License-Identifier: GPL-2.0-or-later
// The I/O floor of the job, for bench/run to set the job's time beside.
//
//   io_floor WAD FIRST LAST [--flats]
//       levels FIRST to LAST in play order: 1 is E1M1 (or MAP01), 36 is E4M9;
//       with --flats their SECTORS lumps too, as a run of the flats walks
//
// Prints what it moved: "io_floor: 36 lumps, 70777800 bytes".

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "io_floor.h"

int main(int argc, char* argv[]) {
  const bool flats = argc == 5 && std::string_view(argv[4]) == "--flats";
  if (argc != 4 && !flats) {
    std::fprintf(stderr, "usage: io_floor WAD FIRST LAST [--flats]\n");
    return 2;
  }
  try {
    const kv::bench::FloorWork work = kv::bench::MoveChosenLumps(
        argv[1], std::stoi(argv[2]), std::stoi(argv[3]),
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
