// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/record_window.h"

#include <algorithm>

#include "base/fault.h"

namespace kv {

RecordWindow::RecordWindow(WadFile& wad, std::size_t bytesPerField)
    : wad_(wad),
      buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(kWindowSize +
                                                             kReadPastLump)),
      written_(std::make_unique_for_overwrite<WrittenField[]>(
          MostWrittenFields(bytesPerField) + 1)) {}

void RecordWindow::Start(std::uint64_t offset, std::uint64_t size) {
  // The route begins each level's map before its lump is read, so bytes of
  // the last lump must not reach it after that.
  if (handedBack_ < size_) throw Fault("a lump of records left unfinished");
  offset_ = offset;
  size_ = size;
  handedBack_ = 0;
  Load(0);
}

void RecordWindow::Load(std::uint64_t from) {
  // Its bytes would reach nobody, or again.
  if (from != handedBack_) throw Fault("a window of records read out of turn");
  windowStart_ = from;
  stepsEnd_ = std::min<std::uint64_t>(from + kWindowSize, size_);
  writtenCount_ = 0;
  const std::size_t length =
      static_cast<std::size_t>(stepsEnd_ - std::min(from, stepsEnd_)) +
      kReadPastLump;
  wad_.ReadAt(offset_ + from, {buffer_.get(), length});
}

std::optional<WalkedStretch> RecordWindow::HandBack(std::uint64_t end) {
  end = std::min(end, size_);
  if (end <= handedBack_) return std::nullopt;
  // The written fields lie where they stand from the window's start.
  if (handedBack_ != windowStart_) {
    throw Fault("a window of records handed back twice");
  }
  handedBack_ = end;
  const std::uint64_t held =
      std::min(end, stepsEnd_ + std::uint64_t{kReadPastLump});
  return WalkedStretch{
      offset_ + windowStart_,
      end - windowStart_,
      {buffer_.get(), static_cast<std::size_t>(held - windowStart_)},
      {written_.get(), writtenCount_}};
}

}  // namespace kv
