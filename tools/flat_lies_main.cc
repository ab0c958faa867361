// SPDX-License-Identifier: GPL-2.0-or-later
// What a run did to a WAD's floors and ceilings: given the WAD before a run
// and after it (or the PWAD a run with -o wrote), how many of the floor and
// ceiling fields that are not the sky, animated, a pad or the floor of a
// sector that hurts changed; how many skies, animated flats and pads were
// changed or made, floors that hurt changed, and names given that the game
// lacks; and the median colour distance of a changed flat.
//
//   flat_lies [--iwad IWAD] BEFORE AFTER
//
// The flats are those of BEFORE, over IWAD where one is given, as the run
// read them.

#include <algorithm>
#include <cstdio>
#include <exception>

#include "flat_lies.h"
#include "game_files.h"

int main(int argc, char* argv[]) {
  std::optional<std::string> iwad;
  std::vector<std::string> paths;
  if (!kv::tools::ParseArguments(argc, argv, 2, iwad, paths)) {
    std::fprintf(stderr, "usage: flat_lies [--iwad IWAD] BEFORE AFTER\n");
    return 2;
  }
  try {
    kv::PosixFileSystem files;
    kv::tools::GameTextures before(files, paths[0], iwad);
    kv::tools::OpenWad after(files, paths[1]);
    kv::tools::FlatLies lies = kv::tools::CountFlatLies(before, after);
    std::vector<double>& distances = lies.colourDistances;
    double median = 0;
    if (!distances.empty()) {
      const auto middle = distances.begin() + distances.size() / 2;
      std::nth_element(distances.begin(), middle, distances.end());
      median = *middle;
    }
    std::printf(
        "flat fields:                  %lld eligible, %lld changed (%.1f%%)\n"
        "a sky changed or made:        %lld\n"
        "an animated flat changed or made: %lld\n"
        "a floor that hurts changed:   %lld\n"
        "a pad changed or made:        %lld\n"
        "a name the game lacks:        %lld\n"
        "median colour distance:       %.2f (of %zu changes)\n",
        lies.eligible, lies.eligibleChanged,
        lies.eligible == 0 ? 0.0 : 100.0 * lies.eligibleChanged / lies.eligible,
        lies.skies, lies.animations, lies.hurtingFloors, lies.pads,
        lies.missingNames, median, distances.size());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "flat_lies: %s\n", error.what());
    return 1;
  }
  return 0;
}
