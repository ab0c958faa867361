#include "wad/wad_file.h"

namespace kv {

void CheckWadExists(FileChannel& wad, const std::string& path) {
  wad.OpenForReading(path);
  wad.Close();
}

std::int64_t MeasureWad(FileChannel& wad, const std::string& path) {
  wad.OpenForAppending(path);
  const std::int64_t wadEnd = wad.Position();
  wad.Close();
  return wadEnd;
}

void OpenWad(FileChannel& wad, const std::string& path) {
  wad.OpenForByteAccess(path);
}

}  // namespace kv
