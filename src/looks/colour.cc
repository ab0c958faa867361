// SPDX-License-Identifier: GPL-2.0-or-later
#include "looks/colour.h"

#include <cmath>

namespace kv {
namespace {

// sRGB's transfer curve undone: a channel of 0 to 255 as linear light.
double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// CIE's f: a cube root, and a straight line near black.
double F(double t) {
  constexpr double kDelta = 6.0 / 29.0;
  return t > kDelta * kDelta * kDelta ? std::cbrt(t)
                                      : t / (3 * kDelta * kDelta) + 4.0 / 29.0;
}

}  // namespace

Lab LabOf(Rgb colour) {
  const double r = Linear(colour.red);
  const double g = Linear(colour.green);
  const double b = Linear(colour.blue);
  // sRGB's primaries to XYZ, each over the D65 white's.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  return {116 * F(y) - 16, 500 * (F(x) - F(y)), 200 * (F(y) - F(z))};
}

double ColourDistance(const Lab& one, const Lab& other) {
  return std::hypot(one.lightness - other.lightness, one.a - other.a,
                    one.b - other.b);
}

}  // namespace kv
