// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/picture.h"

#include <string_view>
#include <vector>

#include "wad/little_endian.h"

namespace kv {
namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::uint8_t kColumnEnd = 0xFF;

// Whether the column at offset ends inside the bytes. A post start that an
// earlier column went through is not walked again, so that columns sharing
// their posts, as a damaged or hostile picture's may, cost no more than the
// bytes they share. Starts are marked as they are walked: a column that
// fails fails the whole picture, so no mark outlives a failure.
bool ColumnIsWhole(std::string_view bytes, std::size_t at,
                   std::vector<bool>& walked) {
  for (;;) {
    if (at >= bytes.size()) return false;
    if (walked[at]) return true;
    walked[at] = true;
    if (static_cast<std::uint8_t>(bytes[at]) == kColumnEnd) return true;
    if (bytes.size() - at < 3) return false;
    const std::size_t length = static_cast<std::uint8_t>(bytes[at + 1]);
    if (bytes.size() - at - 3 < length) return false;  // pixels cut short
    at += length + 4;
  }
}

}  // namespace

std::optional<Picture> Picture::Of(std::string bytes) {
  if (bytes.size() < kHeaderSize) return std::nullopt;
  const std::string_view view(bytes);
  const int width = DecodeLittleEndian16(view.substr(0, 2));
  const int height = DecodeLittleEndian16(view.substr(2, 2));
  if (width < 0 ||
      (bytes.size() - kHeaderSize) / 4 < static_cast<std::size_t>(width)) {
    return std::nullopt;
  }
  std::vector<std::uint32_t> columns(static_cast<std::size_t>(width));
  std::vector<bool> walked(bytes.size());
  for (std::size_t x = 0; x < columns.size(); ++x) {
    columns[x] = DecodeLittleEndian32(view.substr(kHeaderSize + 4 * x, 4));
    if (!ColumnIsWhole(view, columns[x], walked)) return std::nullopt;
  }
  return Picture(std::move(bytes), std::move(columns), height);
}

}  // namespace kv
