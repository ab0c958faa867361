// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/sidedefs_lump.h"

#include <algorithm>

#include "base/fault.h"

namespace kv {

SidedefsLump::SidedefsLump(WadFile& wad, LevelRoute& route)
    : wad_(wad),
      route_(route),
      buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(kWindowSize +
                                                             kReadPastLump)),
      changed_(std::make_unique_for_overwrite<ChangedField[]>(
          kMostChangedFields + 1)) {}

void SidedefsLump::Start(std::uint64_t offset, std::uint64_t size) {
  // The route begins each level's map before its lump is read, so bytes of
  // the last lump must not reach it after that.
  if (settled_ < size_) throw Fault("a SIDEDEFS lump left unfinished");
  offset_ = offset;
  size_ = size;
  windowStart_ = 0;
  settled_ = 0;
  Load(0);
}

void SidedefsLump::Load(std::uint64_t from) {
  Settle(from);
  windowStart_ = from;
  stepsEnd_ = std::min<std::uint64_t>(from + kWindowSize, size_);
  const std::size_t length =
      static_cast<std::size_t>(stepsEnd_ - std::min(from, stepsEnd_)) +
      kReadPastLump;
  wad_.ReadAt(offset_ + from, {buffer_.get(), length});
}

void SidedefsLump::Finish() { Settle(size_); }

void SidedefsLump::Settle(std::uint64_t end) {
  end = std::min(end, size_);
  if (end > settled_) {
    try {
      route_.TakeWalked(*this, settled_, end);
    } catch (...) {
      // What the route could not take is not offered again.
      changedCount_ = 0;
      throw;
    }
  }
  changedCount_ = 0;
  settled_ = std::max(settled_, end);
}

void SidedefsLump::ReadWalked(
    std::uint64_t from, std::uint64_t end,
    const std::function<void(std::string_view)>& take) const {
  const std::uint64_t held =
      std::min(end, stepsEnd_ + std::uint64_t{kReadPastLump});
  if (held > from) {
    take({reinterpret_cast<const char*>(buffer_.get()) + (from - windowStart_),
          static_cast<std::size_t>(held - from)});
    from = held;
  }
  if (end > from) {
    take(wad_.ReadAt(offset_ + from, static_cast<std::size_t>(end - from)));
  }
}

}  // namespace kv
