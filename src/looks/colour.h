// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_LOOKS_COLOUR_H_
#define KVELLAN6_LOOKS_COLOUR_H_

#include "game/palette.h"

namespace kv {

// A colour in CIE L*a*b* (D65 white): lightness from 0 (black) to 100
// (white), a from green (negative) to red, b from blue to yellow. Equal
// distances in it are differences of about equal size to the eye, which
// sRGB's are not.
struct Lab {
  double lightness = 0;
  double a = 0;
  double b = 0;
};

// The Lab colour of an sRGB colour, through linear light and CIE XYZ.
Lab LabOf(Rgb colour);

// The CIE 1976 colour difference, the plain distance in Lab: about 2.3 is
// the smallest difference the eye tells apart, 10 is plain to see, and
// black is 100 from white.
double ColourDistance(const Lab& one, const Lab& other);

}  // namespace kv

#endif  // KVELLAN6_LOOKS_COLOUR_H_
