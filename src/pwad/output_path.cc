// SPDX-License-Identifier: GPL-2.0-or-later
#include "pwad/output_path.h"

#include <exception>

#include "base/fault.h"
#include "wad/wad_kind.h"

namespace kv {

namespace {

void RequireOutputIsNot(FileSystem& files, const std::string& path,
                        const std::string& outputPath, const char* refusal) {
  bool same;
  try {
    same = files.SameFile(path, outputPath);
  } catch (const FileOpenFault&) {
    std::throw_with_nested(UserFault("CANNOT WRITE OUTPUT FILE"));
  }
  if (same) throw UserFault(refusal);
}

}  // namespace

// Renamed over its own name, the WAD would be lost; over a link or another
// name of it, the PWAD would stand where the game loads the WAD from.
void RequireOutputIsNotWad(FileSystem& files, const std::string& wadPath,
                           const std::string& outputPath) {
  RequireOutputIsNot(files, wadPath, outputPath,
                     "OUTPUT FILE IS THE WAD ITSELF");
}

// The game's own WAD would be lost just the same.
void RequireOutputIsNotIwad(FileSystem& files, const std::string& iwadPath,
                            const std::string& outputPath) {
  RequireOutputIsNot(files, iwadPath, outputPath, "OUTPUT FILE IS THE IWAD");
}

// A PWAD of a few maps renamed over a game's IWAD, as root over an
// installed one, would lose the game itself.
void RequireOutputIsNoIwad(FileSystem& files, const std::string& outputPath) {
  bool iwad;
  try {
    iwad = IsIwadFile(files, outputPath);
  } catch (const FileReadFault&) {
    std::throw_with_nested(UserFault("CANNOT WRITE OUTPUT FILE"));
  }
  if (iwad) throw UserFault("OUTPUT FILE IS AN IWAD");
}

}  // namespace kv
