// SPDX-License-Identifier: GPL-2.0-or-later
// How much a run changed a WAD's walls: given the WAD before a run and after
// it (or the PWAD a run with -o wrote), the share of the non-empty texture
// fields of the levels both hold that changed, and the median colour
// distance between a changed field's old and new texture, from the
// textures composed from their patches as the game shows them.
//
//   texture_change [--iwad IWAD] BEFORE AFTER
//
// The textures are those of BEFORE, over IWAD where one is given, as the run
// read them.

#include <cstdio>
#include <exception>

#include "game_files.h"
#include "wall_change.h"

int main(int argc, char* argv[]) {
  std::optional<std::string> iwad;
  std::vector<std::string> paths;
  if (!kv::tools::ParseArguments(argc, argv, 2, iwad, paths)) {
    std::fprintf(stderr, "usage: texture_change [--iwad IWAD] BEFORE AFTER\n");
    return 2;
  }
  try {
    kv::PosixFileSystem files;
    kv::tools::GameTextures before(files, paths[0], iwad);
    kv::tools::OpenWad after(files, paths[1]);
    const kv::tools::WallChange change =
        kv::tools::MeasureWallChange(before, after);
    std::printf(
        "texture fields: %lld non-empty, %lld changed (%.1f%%)\n"
        "median colour distance of a change: %.2f (CIE76, of the mean "
        "colours; %zu changes, %lld without a look)\n"
        "median look distance of a change: %.2f\n",
        change.fields, change.changed,
        change.fields ? 100.0 * change.changed / change.fields : 0.0,
        kv::tools::Median(change.colourDistances),
        change.colourDistances.size(), change.withoutLook,
        kv::tools::Median(change.lookDistances));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "texture_change: %s\n", error.what());
    return 1;
  }
  return 0;
}
