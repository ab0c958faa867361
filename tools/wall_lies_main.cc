// SPDX-License-Identifier: GPL-2.0-or-later
// What a run made a WAD's walls tell a player that they did not: given the
// WAD before a run and after it (or the PWAD a run with -o wrote), the
// changed texture fields of the levels both hold that now show holes on a
// solid wall, make a grate solid, show another key's colour, lose or make
// an exit cue, start or stop burning or flowing, or show a switch that does
// not turn in the game, read from the maps and the composed textures.
//
//   wall_lies [--iwad IWAD] BEFORE AFTER
//
// The textures are those of BEFORE, over IWAD where one is given, as the run
// read them, and the game's mode is read from the levels of IWAD, or of
// BEFORE without it.

#include <cstdio>
#include <exception>

#include "game_files.h"
#include "wall_lies.h"

int main(int argc, char* argv[]) {
  std::optional<std::string> iwad;
  std::vector<std::string> paths;
  if (!kv::tools::ParseArguments(argc, argv, 2, iwad, paths)) {
    std::fprintf(stderr, "usage: wall_lies [--iwad IWAD] BEFORE AFTER\n");
    return 2;
  }
  try {
    kv::PosixFileSystem files;
    kv::tools::GameTextures before(files, paths[0], iwad);
    kv::tools::OpenWad after(files, paths[1]);
    const kv::tools::WallLies lies = kv::tools::CountWallLies(before, after);
    std::printf(
        "texture fields: %lld non-empty, %lld changed\n"
        "holes on a solid wall:        %lld\n"
        "a grate made solid:           %lld\n"
        "another key's colour:         %lld (of %lld key fields changed)\n"
        "an exit cue lost or made:     %lld\n"
        "starts or stops burning:      %lld\n"
        "a switch that does not turn:  %lld\n",
        lies.fields, lies.changed, lies.holesOnSolidWalls, lies.solidGrates,
        lies.otherKeyColours, lies.keyFieldsChanged, lies.exitCues,
        lies.animations, lies.deadSwitches);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "wall_lies: %s\n", error.what());
    return 1;
  }
  return 0;
}
