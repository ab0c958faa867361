// SPDX-License-Identifier: GPL-2.0-or-later
#include "textscreen/cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace kv {
namespace {

// Decodes s as exactly one well-formed UTF-8 sequence, or gives nothing.
std::optional<char32_t> DecodeSingleUtf8(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t length = 0;
  char32_t value = 0;
  // The smallest value that needs this many bytes. A smaller one is an overlong form: C0 80
  // decodes to 0, below 0x80, and is refused.
  char32_t minimum = 0;
  if (lead < 0x80) {
    length = 1, value = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  // Refuses both a cut-off sequence and bytes after the first character, and keeps s[i] below
  // within the text.
  if (s.size() != length) return std::nullopt;
  // Each following byte adds six bits. E2 98 BA starts with 2, becomes 0x98 after the second byte
  // and 0x263A after the third.
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(s[i]);
    if ((byte & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (byte & 0x3F);
  }
  // Surrogates and values above 0x10FFFF fit the bit pattern but are not characters.
  if (value < minimum || (value >= 0xD800 && value <= 0xDFFF) ||
      value > 0x10FFFF) {
    return std::nullopt;
  }
  return value;
}

// Covers 0x7F to 0x9F as well as the codes below the blank; 0xA0, the glyph of code 255, is just
// outside.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

TEST(Cp437Test, PinnedCodesShowTheirScreenGlyphs) {
  const struct {
    int code;
    std::string_view glyph;
  } cases[] = {
      {0, " "},        {1, "\u263A"},   {2, "\u263B"},   {3, "\u2665"},
      {7, "\u2022"},   {9, "\u25CB"},   {10, "\u25D9"},  {13, "\u266A"},
      {27, "\u2190"},  {31, "\u25BC"},  {32, " "},       {65, "A"},
      {126, "~"},      {127, "\u2302"}, {128, "\u00C7"}, {155, "\u00A2"},
      {176, "\u2591"}, {179, "\u2502"}, {201, "\u2554"}, {219, "\u2588"},
      {220, "\u2584"}, {223, "\u2580"}, {224, "\u03B1"}, {254, "\u25A0"},
      {255, "\u00A0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437Glyph(static_cast<std::uint8_t>(c.code)), c.glyph)
        << "code " << c.code;
  }
}

TEST(Cp437Test, PrintableAsciiShowsAsItself) {
  // Stops before 127, which shows as the house and not as its ASCII character.
  for (int code = 0x20; code < 0x7F; ++code) {
    EXPECT_EQ(Cp437Glyph(static_cast<std::uint8_t>(code)),
              std::string(1, static_cast<char>(code)));
  }
}

TEST(Cp437Test, EveryGlyphIsOneWellFormedPrintableCharacter) {
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const std::optional<char32_t> decoded = DecodeSingleUtf8(Cp437Glyph(byte));
    // An assertion that ends the test, because the lines below dereference the optional.
    ASSERT_TRUE(decoded.has_value()) << "code " << code;
    // Ties the two functions together: the glyph must encode the very code point that the other
    // one gives.
    EXPECT_EQ(*decoded, Cp437CodePoint(byte)) << "code " << code;
    EXPECT_FALSE(IsControl(*decoded)) << "code " << code;
  }
}

TEST(Cp437Test, OnlyCodeZeroSharesItsGlyph) {
  // Holds views, not copies, so the bytes behind each glyph must stay in place between the calls.
  std::set<std::string_view> glyphs;
  for (int code = 1; code < 256; ++code) {
    // The second member is false when the glyph was already in the set, so a repeated glyph is
    // reported with its code.
    EXPECT_TRUE(
        glyphs.insert(Cp437Glyph(static_cast<std::uint8_t>(code))).second)
        << "code " << code;
  }
  EXPECT_EQ(Cp437Glyph(0), Cp437Glyph(' '));
}

}  // namespace
}  // namespace kv
