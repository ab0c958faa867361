// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_GAME_PICTURE_H_
#define KVELLAN6_GAME_PICTURE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kv {

// A picture in the game's format, as a patch lump holds it: its width,
// height and offsets (16 bits each), a 32-bit offset per column from the
// lump's start, and at each a column of posts. A post is a run of pixels,
// palette indices, down from a top row: the row, a length, a pad byte, the
// pixels and a pad byte; a column ends at a row of 255.
class Picture {
 public:
  // The picture that bytes hold, checked whole; nothing where they hold no
  // whole one: a header cut short, a width below 0, a column offset past
  // the end or a column that runs past it.
  static std::optional<Picture> Of(std::string bytes);

  int width() const { return static_cast<int>(columns_.size()); }
  int height() const { return height_; }
  // What it takes in memory, nearly.
  std::size_t byteCount() const { return bytes_.size() + 4 * columns_.size(); }

  // Calls post(top, pixels) for each post of column x, 0 <= x < width(), in
  // the order stored. Pictures taller than 254 rows store a post's row as
  // an offset from the row before when it is not below it, as the engines
  // that draw them read it; top is the row so found.
  template <typename Post>
  void ForEachPost(int x, Post&& post) const {
    std::size_t at = columns_[static_cast<std::size_t>(x)];
    int top = -1;
    for (std::uint8_t row = Byte(at); row != kColumnEnd; row = Byte(at)) {
      top = row <= top ? top + row : row;
      const std::uint8_t length = Byte(at + 1);
      post(top,
           std::span<const std::uint8_t>(
               reinterpret_cast<const std::uint8_t*>(bytes_.data()) + at + 3,
               length));
      at += std::size_t{length} + 4;
    }
  }

 private:
  static constexpr std::uint8_t kColumnEnd = 0xFF;

  Picture(std::string bytes, std::vector<std::uint32_t> columns, int height)
      : bytes_(std::move(bytes)),
        columns_(std::move(columns)),
        height_(height) {}

  std::uint8_t Byte(std::size_t at) const {
    return static_cast<std::uint8_t>(bytes_[at]);
  }
  std::string bytes_;
  // Where each column's first post starts.
  std::vector<std::uint32_t> columns_;
  int height_;
};

}  // namespace kv

#endif  // KVELLAN6_GAME_PICTURE_H_
