// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/wad_kind.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/fault.h"

namespace kv {
namespace {

// The first four bytes of the file, or nothing where they cannot be read.
std::optional<std::string> KindWord(FileSystem& files,
                                    const std::string& path) {
  std::unique_ptr<File> file;
  try {
    file = files.Open(path, FileAccess::kRead);
  } catch (const FileOpenFault&) {
    // What cannot be opened for reading is for the writer's own checks to
    // refuse or replace, as before there was this one.
    return std::nullopt;
  }
  std::array<std::uint8_t, 4> kind{};
  const std::size_t read = file->ReadAt(0, kind);
  file->Close();
  if (read != kind.size()) return std::nullopt;
  return std::string(kind.begin(), kind.end());
}

}  // namespace

bool IsIwadFile(FileSystem& files, const std::string& path) {
  return KindWord(files, path) == "IWAD";
}

bool IsWadFile(FileSystem& files, const std::string& path) {
  const std::optional<std::string> kind = KindWord(files, path);
  return kind == "IWAD" || kind == "PWAD";
}

}  // namespace kv
