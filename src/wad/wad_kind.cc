// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/wad_kind.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/fault.h"

namespace kv {

bool IsIwadFile(FileSystem& files, const std::string& path) {
  std::unique_ptr<File> file;
  try {
    file = files.Open(path, FileAccess::kRead);
  } catch (const FileOpenFault&) {
    // What cannot be opened for reading is for the writer's own checks to
    // refuse or replace, as before there was this one.
    return false;
  }
  std::array<std::uint8_t, 4> kind{};
  const std::size_t read = file->ReadAt(0, kind);
  file->Close();
  return read == kind.size() && std::memcmp(kind.data(), "IWAD", 4) == 0;
}

}  // namespace kv
