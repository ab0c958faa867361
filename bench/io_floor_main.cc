// SPDX-License-Identifier: GPL-2.0-or-later
// The I/O floor of the job, for bench/run to set the job's time beside.
//
//   io_floor WAD FIRST LAST
//       levels FIRST to LAST in play order: 1 is E1M1 (or MAP01), 36 is E4M9
//
// Prints what it moved: "io_floor: 36 lumps, 70777800 bytes".

#include <cstdio>
#include <exception>
#include <string>

#include "io_floor.h"

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: io_floor WAD FIRST LAST\n");
    return 2;
  }
  try {
    const kv::bench::FloorWork work = kv::bench::MoveChosenLumps(
        argv[1], std::stoi(argv[2]), std::stoi(argv[3]));
    std::printf("io_floor: %d lumps, %lld bytes\n", work.lumps,
                static_cast<long long>(work.bytes));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "io_floor: %s\n", error.what());
    return 1;
  }
  return 0;
}
