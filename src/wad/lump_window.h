// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_WAD_LUMP_WINDOW_H_
#define KVELLAN6_WAD_LUMP_WINDOW_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "wad/wad_directory.h"
#include "wad/wad_file.h"

namespace kv {

// A lump's bytes seen through a window of 64 KiB, read again where a read
// falls outside it: the lists a lump holds are read in order, so a lump of
// any size is read in a few windows and never held whole.
class LumpWindow {
 public:
  LumpWindow(WadFile& wad, std::int64_t filepos, std::int64_t size)
      : wad_(wad),
        filepos_(static_cast<std::uint64_t>(filepos)),
        size_(static_cast<std::uint64_t>(size)) {}
  LumpWindow(WadFile& wad, const DirectoryEntry& lump)
      : LumpWindow(wad, lump.filepos, lump.size) {}

  // The n bytes at offset from the lump's start, which the caller has
  // checked to lie inside it; valid until the next call.
  std::string_view At(std::uint64_t offset, std::size_t n);

  // Whether the window already holds those bytes, so that At reads nothing.
  bool Holds(std::uint64_t offset, std::size_t n) const {
    return offset >= start_ && offset + n <= start_ + bytes_.size();
  }

 private:
  static constexpr std::uint64_t kSize = 64 * 1024;

  WadFile& wad_;
  const std::uint64_t filepos_;
  const std::uint64_t size_;
  std::uint64_t start_ = 0;
  std::string bytes_;
};

}  // namespace kv

#endif  // KVELLAN6_WAD_LUMP_WINDOW_H_
