// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/lump_window.h"

#include <algorithm>

namespace kv {

std::string_view LumpWindow::At(std::uint64_t offset, std::size_t n) {
  if (!Holds(offset, n)) {
    start_ = offset;
    // Reads up to the lump's end at most, so offset 70000 of 100000 takes 30000 bytes; an n above
    // kSize widens the window.
    bytes_ = wad_.ReadAt(filepos_ + offset,
                         static_cast<std::size_t>(std::max<std::uint64_t>(
                             n, std::min(kSize, size_ - offset))));
  }
  // On a hit start_ may lie before offset, hence the subtraction.
  return std::string_view(bytes_).substr(
      static_cast<std::size_t>(offset - start_), n);
}

}  // namespace kv
