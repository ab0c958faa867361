// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_SUPPORT_VT_EMULATOR_H_
#define KVELLAN6_TESTS_SUPPORT_VT_EMULATOR_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv::testing {

// A colour as a terminal shows it, 0xRRGGBB, or kDefaultColour for the
// terminal's own default.
inline constexpr std::uint32_t kDefaultColour = 0xFF000000;

struct EmulatedCell {
  char32_t glyph = U' ';
  std::uint32_t foreground = kDefaultColour;
  std::uint32_t background = kDefaultColour;
  bool blinking = false;
  // Inverse video: the cell shows its foreground and background swapped.
  bool inverse = false;
  friend bool operator==(const EmulatedCell&, const EmulatedCell&) = default;
};

// A small VT terminal of 80x25 cells, or of fewer rows, for checking what a
// backend sends: it understands only the sequences a backend should need
// (cursor position, SGR colours, blink and inverse, erase display, cursor
// visibility and autowrap modes) and UTF-8 text. Anything else (an unknown
// sequence, a control byte, a malformed UTF-8 sequence) is kept in problems().
// The ANSI colours show in the PC palette, as on the Linux console.
class VtEmulator {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  explicit VtEmulator(int rows = kRows);

  void Feed(std::string_view bytes);

  // Rows and columns count from 1.
  const EmulatedCell& At(int row, int column) const;
  int rows() const { return rows_; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool autowrap() const { return autowrap_; }
  // Glyphs printed since construction.
  int glyphsPrinted() const { return glyphsPrinted_; }
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  void FeedByte(unsigned char byte);
  void Execute(char final, const std::string& parameters);
  void SelectGraphicRendition(const std::vector<int>& codes);
  void Print(char32_t glyph);
  void LineFeed();

  int rows_;
  std::vector<EmulatedCell> cells_;
  int row_ = 1;
  int column_ = 1;
  bool pendingWrap_ = false;
  bool cursorVisible_ = true;
  bool autowrap_ = true;
  EmulatedCell pen_;
  int glyphsPrinted_ = 0;
  std::vector<std::string> problems_;

  enum class State { kText, kEscape, kCsi };
  State state_ = State::kText;
  std::string parameters_;
  char32_t utf8Value_ = 0;
  int utf8Left_ = 0;
  char32_t utf8Minimum_ = 0;
};

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_SUPPORT_VT_EMULATOR_H_
