// SPDX-License-Identifier: GPL-2.0-or-later
#include "looks/look.h"

#include <cmath>

namespace kv {

// Boils pixel counts down to a mean Lab colour and a spread, and measures how far two such looks
// lie apart. LabColoursOf converts the palette beforehand, so LookOf only weighs ready Lab colours
// by their counts.
double LookDistance(const Look& one, const Look& other) {
  const double mean = ColourDistance(one.mean, other.mean);
  const double spread = one.spread - other.spread;
  return std::sqrt(mean * mean + spread * spread);
}

PaletteColours LabColoursOf(const Palette& palette) {
  PaletteColours colours;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    colours[i] = LabOf(palette[i]);
  }
  return colours;
}

std::optional<Look> LookOf(const PixelCounts& counts,
                           const PaletteColours& colours) {
  // A texture shows a few of the palette's colours, and a colour it does
  // not show adds nothing to a sum, to the bit: it is passed over.
  double pixels = 0;
  Lab sum;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] == 0) continue;
    pixels += counts[i];
    sum.lightness += counts[i] * colours[i].lightness;
    sum.a += counts[i] * colours[i].a;
    sum.b += counts[i] * colours[i].b;
  }
  if (pixels == 0) return std::nullopt;
  Look look{{sum.lightness / pixels, sum.a / pixels, sum.b / pixels}, 0};
  double squares = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] == 0) continue;
    const double l = colours[i].lightness - look.mean.lightness;
    const double a = colours[i].a - look.mean.a;
    const double b = colours[i].b - look.mean.b;
    squares += counts[i] * (l * l + a * a + b * b);
  }
  look.spread = std::sqrt(squares / pixels);
  return look;
}

}  // namespace kv
