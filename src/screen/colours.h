// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_SCREEN_COLOURS_H_
#define KVELLAN6_SCREEN_COLOURS_H_

namespace kv {

// The console's colour codes that the screens use (the standard PC text
// palette). A background code of 8 to 15 shows as that code less 8, and a
// foreground code of 16 or more blinks; the screens use both on purpose, so
// the codes are kept exactly as the original program wrote them.
namespace colour {
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kMagenta = 5;
inline constexpr int kLightBlue = 9;   // shows blue as a background
inline constexpr int kLightCyan = 11;  // shows cyan as a background
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;  // shows light grey as a background
inline constexpr int kBlinkingRed = 20;
}  // namespace colour

// Glyphs of code page 437 that the screens draw with.
namespace glyph {
inline constexpr char kBlank = ' ';
inline constexpr char kFullBlock = static_cast<char>(219);
inline constexpr char kLowerHalfBlock = static_cast<char>(220);
inline constexpr char kUpperHalfBlock = static_cast<char>(223);
}  // namespace glyph

}  // namespace kv

#endif  // KVELLAN6_SCREEN_COLOURS_H_
