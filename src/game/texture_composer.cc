// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/texture_composer.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kv {
namespace {

// A row no patch covers holds this, one past the palette's indices, so that
// counting a column needs no test per row.
constexpr std::uint16_t kUncovered = 256;

// How many rows show each palette index, and kUncovered. Four tallies
// taken in turn let rows of one colour, the common case, be counted without
// each waiting for the one before.
class Tallies {
 public:
  void Count(const std::vector<std::uint16_t>& rows) {
    std::size_t y = 0;
    for (; y + 4 <= rows.size(); y += 4) {
      ++tallies_[0][rows[y]];
      ++tallies_[1][rows[y + 1]];
      ++tallies_[2][rows[y + 2]];
      ++tallies_[3][rows[y + 3]];
    }
    for (; y < rows.size(); ++y) ++tallies_[0][rows[y]];
  }

  // Counts pixels drawn straight from a patch, as Count counts rows.
  void CountPixels(std::span<const std::uint8_t> pixels) {
    std::size_t i = 0;
    for (; i + 4 <= pixels.size(); i += 4) {
      ++tallies_[0][pixels[i]];
      ++tallies_[1][pixels[i + 1]];
      ++tallies_[2][pixels[i + 2]];
      ++tallies_[3][pixels[i + 3]];
    }
    for (; i < pixels.size(); ++i) ++tallies_[0][pixels[i]];
  }

  PixelCounts Covered() const {
    PixelCounts counts{};
    for (std::size_t i = 0; i < counts.size(); ++i) {
      counts[i] =
          tallies_[0][i] + tallies_[1][i] + tallies_[2][i] + tallies_[3][i];
    }
    return counts;
  }

 private:
  std::array<std::array<std::uint32_t, kUncovered + 1>, 4> tallies_{};
};

// One column of the texture as its patches leave it: each row a palette
// index or kUncovered.
class Column {
 public:
  explicit Column(int height) : rows_(static_cast<std::size_t>(height)) {}

  void Clear() { std::fill(rows_.begin(), rows_.end(), kUncovered); }

  // Draws the pixels from row top down, those outside the column cut off;
  // returns how many were drawn.
  std::size_t Draw(int top, std::span<const std::uint8_t> pixels) {
    const int first = std::max(top, 0);
    const int end = std::min(top + static_cast<int>(pixels.size()),
                             static_cast<int>(rows_.size()));
    if (end <= first) return 0;
    std::copy(pixels.begin() + (first - top), pixels.begin() + (end - top),
              rows_.begin() + first);
    return static_cast<std::size_t>(end - first);
  }

  // Counts the column's rows, covered or not, into tallies.
  void CountInto(Tallies& tallies) const { tallies.Count(rows_); }

 private:
  std::vector<std::uint16_t> rows_;
};

// The part of a post from row top that lies in a column of height rows.
std::span<const std::uint8_t> InColumn(int top,
                                       std::span<const std::uint8_t> pixels,
                                       int height) {
  const int first = std::max(top, 0);
  const int end = std::min(top + static_cast<int>(pixels.size()), height);
  if (end <= first) return {};
  return pixels.subspan(static_cast<std::size_t>(first - top),
                        static_cast<std::size_t>(end - first));
}

// Whether the column of the patch at x, placed at originY, lies in a column
// of height rows with no two of its posts over one row: so that where it is
// the only patch there, its pixels are the column's, counted as they stand,
// with no column drawn. A tall patch's posts may overlap.
bool PostsApart(const Picture& picture, int x, int originY, int height) {
  int drawnTo = 0;
  bool apart = true;
  picture.ForEachPost(x, [&](int top, std::span<const std::uint8_t> pixels) {
    const int y = originY + top;
    if (InColumn(y, pixels, height).empty()) return;
    apart = apart && std::max(y, 0) >= drawnTo;
    drawnTo = std::max(drawnTo, y + static_cast<int>(pixels.size()));
  });
  return apart;
}

// The one patch that covers column x, if only one does.
std::optional<std::size_t> OnlyPatchAt(
    int x, const TextureLayout& texture,
    std::span<const Picture* const> pictures) {
  std::optional<std::size_t> only;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const int patchX = x - texture.patches[i].originX;
    if (patchX >= 0 && patchX < pictures[i]->width()) {
      if (only) return std::nullopt;
      only = i;
    }
  }
  return only;
}

}  // namespace

std::optional<PixelCounts> ComposeTexture(
    const TextureLayout& texture, std::span<const Picture* const> pictures,
    CompositionBudget& budget) {
  const int width = texture.width;
  const int height = texture.height;
  if (width <= 0 || height <= 0) return PixelCounts{};
  if (std::int64_t{width} * height > kMaxComposedPixels) return std::nullopt;

  Column column(height);
  Tallies tallies;
  for (int x = 0; x < width; ++x) {
    // A column of one patch, the common case, is counted from its posts;
    // the budget is spent as if it were drawn.
    const std::optional<std::size_t> only = OnlyPatchAt(x, texture, pictures);
    const bool direct =
        only && PostsApart(*pictures[*only], x - texture.patches[*only].originX,
                           texture.patches[*only].originY, height);
    bool covered = false;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      const PatchPlacement& placement = texture.patches[i];
      const int patchX = x - placement.originX;
      std::uint64_t steps = 1;
      if (patchX >= 0 && patchX < pictures[i]->width()) {
        if (!covered) {
          if (!direct) column.Clear();
          covered = true;
          steps += 2 * static_cast<std::uint64_t>(height);
        }
        pictures[i]->ForEachPost(
            patchX, [&](int top, std::span<const std::uint8_t> pixels) {
              if (direct) {
                const std::span<const std::uint8_t> shown =
                    InColumn(placement.originY + top, pixels, height);
                tallies.CountPixels(shown);
                steps += 1 + shown.size();
              } else {
                steps += 1 + column.Draw(placement.originY + top, pixels);
              }
            });
      }
      if (!budget.Spend(steps)) return std::nullopt;
    }
    if (covered && !direct) column.CountInto(tallies);
  }
  return tallies.Covered();
}

}  // namespace kv
