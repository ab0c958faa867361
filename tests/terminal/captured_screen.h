// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_TERMINAL_CAPTURED_SCREEN_H_
#define KVELLAN6_TESTS_TERMINAL_CAPTURED_SCREEN_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::testing {

// A colour as a terminal reports it: its own default, one of the 16 ANSI
// colours (0-7, and 8-15 for their bright forms), or a 24-bit value.
struct TerminalColour {
  enum class Kind { kDefault, kIndexed, kRgb };
  Kind kind = Kind::kDefault;
  std::uint32_t value = 0;

  static TerminalColour Indexed(int index) {
    return {Kind::kIndexed, static_cast<std::uint32_t>(index)};
  }
  static TerminalColour Rgb(std::uint32_t rgb) { return {Kind::kRgb, rgb}; }
  friend bool operator==(const TerminalColour&,
                         const TerminalColour&) = default;
};

struct TerminalCell {
  char32_t glyph = U' ';
  TerminalColour foreground;
  TerminalColour background;
  bool blinking = false;
  // Inverse video, which the program asks for only without colour.
  bool inverse = false;
  // Set by any other attribute (bold, underline, ...), none of which the
  // program asks for.
  bool otherAttributes = false;
  friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// "'A' 97 on 44", "'█' #AA00AA on #0000AA blinking": for failure messages.
std::string Describe(const TerminalCell& cell);

std::string EncodeUtf8(char32_t glyph);
// Nothing when the text is not well-formed UTF-8.
std::optional<std::u32string> DecodeUtf8(std::string_view text);

// The 80x25 cells of a terminal as tmux's `capture-pane -p -e -N` prints
// them: one line per row, each cell's glyph in UTF-8, and SGR sequences
// wherever the colours change (tmux carries them over from one line to the
// next). Cells the capture leaves out are terminal-default blanks.
class CapturedScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  explicit CapturedScreen(std::string_view capture);

  // Rows and columns count from 1.
  const TerminalCell& At(int row, int column) const;
  // The glyphs of columns first to last of a row, in UTF-8.
  std::string Text(int row, int first = 1, int last = kColumns) const;
  // Whatever the parser did not understand: an unknown sequence or SGR
  // code, a control byte, bad UTF-8, a row too long, too many rows.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  void ParseLine(std::string_view line, int row);
  void Select(const std::vector<int>& codes);

  std::vector<TerminalCell> cells_;
  TerminalCell pen_;
  std::vector<std::string> problems_;
};

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_TERMINAL_CAPTURED_SCREEN_H_
