// SPDX-License-Identifier: GPL-2.0-or-later
#include "pwad/output_path.h"

#include "wad/replaced_path.h"

namespace kv {
namespace {

constexpr ReplacedPathTexts kOutputTexts{"CANNOT WRITE OUTPUT FILE",
                                         "OUTPUT FILE IS AN IWAD"};

bool SameFile(FileSystem& files, const std::string& a, const std::string& b) {
  return files.SameFile(a, b);
}

}  // namespace

// Renamed over its own name, the WAD would be lost; over a link or another
// name of it, the PWAD would stand where the game loads the WAD from.
void RequireOutputIsNotTheWad(FileSystem& files, const std::string& wadPath,
                              const std::string& outputPath) {
  RequireNotTheSame(files, outputPath, wadPath, "OUTPUT FILE IS THE WAD ITSELF",
                    kOutputTexts, SameFile);
}

// The game's own WAD would be lost just the same.
void RequireOutputIsNotTheIwad(FileSystem& files, const std::string& iwadPath,
                               const std::string& outputPath) {
  RequireNotTheSame(files, outputPath, iwadPath, "OUTPUT FILE IS THE IWAD",
                    kOutputTexts, SameFile);
}

void RequireOutputIsNotAnIwad(FileSystem& files,
                              const std::string& outputPath) {
  RequireNoWadAt(files, outputPath, RefusedWads::kIwads, kOutputTexts);
}

}  // namespace kv
