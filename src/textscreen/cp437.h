// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTSCREEN_CP437_H_
#define KVELLAN6_TEXTSCREEN_CP437_H_

#include <cstdint>
#include <string_view>

namespace kv {

// The Unicode character that a PC's text screen shows for a code-page 437
// code. Codes 1-31 and 127 are the screen's pictures (smileys, arrows, the
// house), not control characters; code 0 shows as a blank.
char32_t Cp437CodePoint(std::uint8_t code);

// The same character encoded as UTF-8, one to three bytes, none of them a
// control character.
std::string_view Cp437Glyph(std::uint8_t code);

}  // namespace kv

#endif  // KVELLAN6_TEXTSCREEN_CP437_H_
