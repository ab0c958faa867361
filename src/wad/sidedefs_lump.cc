#include "wad/sidedefs_lump.h"

#include <algorithm>

namespace kv {

SidedefsLump::SidedefsLump(WadFile& wad) : SidedefsLump(wad, nullptr) {}

SidedefsLump::SidedefsLump(WadFile& wad, PwadWriter& output)
    : SidedefsLump(wad, &output) {}

SidedefsLump::SidedefsLump(WadFile& wad, PwadWriter* output)
    : wad_(wad),
      output_(output),
      buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(kWindowSize +
                                                             kReadPastLump)) {}

void SidedefsLump::Start(std::uint64_t offset, std::uint64_t size) {
  Finish();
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
  if (output_ == nullptr) {
    WriteBack();
  } else {
    PassOn(end);
  }
  changed_.clear();
  settled_ = std::max(settled_, end);
}

void SidedefsLump::WriteBack() {
  if (changed_.empty()) return;
  // The bytes between the changed fields are the file's own, as read, so
  // one write of them all is exact.
  const std::size_t begin = changed_.front().at;
  const std::size_t end = changed_.back().at + kTextureNameWidth;
  try {
    wad_.WriteAt(offset_ + windowStart_ + begin,
                 {buffer_.get() + begin, end - begin});
  } catch (const WadWriteFault& fault) {
    RestoreFieldAt(begin + fault.bytesWritten());
    changed_.clear();
    throw;
  }
}

// The window's bytes as the walk left them, then any that lie between its
// end and end: a step of 60 bytes may begin up to 28 bytes past what the
// window read, and no step changes those.
void SidedefsLump::PassOn(std::uint64_t end) {
  std::uint64_t from = settled_;
  const std::uint64_t held =
      std::min(end, stepsEnd_ + std::uint64_t{kReadPastLump});
  if (held > from) {
    output_->AddToLump(
        {reinterpret_cast<const char*>(buffer_.get()) + (from - windowStart_),
         static_cast<std::size_t>(held - from)});
    from = held;
  }
  if (end > from) {
    output_->AddToLump(
        wad_.ReadAt(offset_ + from, static_cast<std::size_t>(end - from)));
  }
}

// A file system that must find room to overwrite (a hole in a sparse file,
// a full disk, copy-on-write) may take part of a write and then fail. The
// field the cut fell in would keep the first bytes of its new name, which
// no engine knows; those bytes lie in storage that exists, as the rest just
// written did, so its old bytes go back over them.
void SidedefsLump::RestoreFieldAt(std::size_t cut) {
  for (const ChangedField& field : changed_) {
    if (field.at >= cut) return;
    if (cut < field.at + kTextureNameWidth) {
      wad_.WriteAt(offset_ + windowStart_ + field.at,
                   {field.old.data(), cut - field.at});
      return;
    }
  }
}

}  // namespace kv
