#include "wad/output_path.h"

#include <exception>

#include "base/fault.h"

namespace kv {

void RequireOutputIsNotWad(FileSystem& files, const std::string& wadPath,
                           const std::string& outputPath) {
  bool same;
  try {
    same = files.SameFile(wadPath, outputPath);
  } catch (const FileOpenFault&) {
    std::throw_with_nested(UserFault("CANNOT WRITE OUTPUT FILE"));
  }
  // Renamed over its own name, the WAD would be lost; over a link or
  // another name of it, the PWAD would stand where the game loads the WAD
  // from.
  if (same) throw UserFault("OUTPUT FILE IS THE WAD ITSELF");
}

}  // namespace kv
