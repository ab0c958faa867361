// SPDX-License-Identifier: GPL-2.0-or-later
#include "terminal/captured_screen.h"

#include <cstdio>
#include <stdexcept>

namespace kv::testing {

namespace {

std::string DescribeColour(const TerminalColour& colour) {
  switch (colour.kind) {
    case TerminalColour::Kind::kDefault:
      return "default";
    case TerminalColour::Kind::kIndexed:
      return "ANSI " + std::to_string(colour.value);
    case TerminalColour::Kind::kRgb: {
      char text[8];
      // Eight bytes hold exactly '#', six hex digits and the terminating null, so 0x00AA is
      // written as #0000AA.
      std::snprintf(text, sizeof text, "#%06X", colour.value);
      return text;
    }
  }
  // Reached only by a kind that is none of the enumerators, since every case above returns.
  return "?";
}

// The numbers of one SGR sequence; an empty field counts as 0.
std::vector<int> SgrCodes(std::string_view parameters) {
  // Starting with one 0 makes the bare ESC[m read as a reset. Each ';' opens another field, so
  // "0;97" grows from {0} to {0, 0} to {0, 97}. The parameters must be digits and semicolons only,
  // which ParseLine makes sure of.
  std::vector<int> codes{0};
  for (char c : parameters) {
    if (c == ';') {
      codes.push_back(0);
    } else {
      codes.back() = codes.back() * 10 + (c - '0');
    }
  }
  return codes;
}

// Decodes one UTF-8 character at text[at], moving at past it; U+FFFD for a
// malformed one.
char32_t DecodeOne(std::string_view text, std::size_t& at) {
  // The lead byte is consumed before it is judged, so a caller's loop moves on even over malformed
  // input. The caller must pass at below text.size().
  const auto lead = static_cast<unsigned char>(text[at++]);
  int follow = 0;
  char32_t value = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    follow = 1, value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    follow = 2, value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    follow = 3, value = lead & 0x07;
  } else {
    return U'\uFFFD';
  }
  for (; follow > 0; --follow) {
    // A byte that is no continuation is left unconsumed, so the next call starts with it.
    if (at >= text.size() ||
        (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
      return U'\uFFFD';
    }
    // Each continuation byte adds six low bits: E2 96 88 gives 0x2, then 0x96, then 0x2588.
    value = (value << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
  }
  return value;
}

}  // namespace

std::string Describe(const TerminalCell& cell) {
  std::string text = "'" + EncodeUtf8(cell.glyph) + "' " +
                     DescribeColour(cell.foreground) + " on " +
                     DescribeColour(cell.background);
  if (cell.blinking) text += " blinking";
  if (cell.inverse) text += " inverse";
  if (cell.otherAttributes) text += " with other attributes";
  return text;
}

std::string EncodeUtf8(char32_t glyph) {
  std::string out;
  if (glyph < 0x80) {
    out += static_cast<char>(glyph);
  } else if (glyph < 0x800) {
    out += static_cast<char>(0xC0 | (glyph >> 6));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  } else if (glyph < 0x10000) {
    out += static_cast<char>(0xE0 | (glyph >> 12));
    out += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (glyph >> 18));
    out += static_cast<char>(0x80 | ((glyph >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((glyph >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (glyph & 0x3F));
  }
  return out;
}

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string decoded;
  std::size_t at = 0;
  while (at < text.size()) {
    const char32_t c = DecodeOne(text, at);
    if (c == U'\uFFFD') return std::nullopt;
    decoded += c;
  }
  return decoded;
}

// Each line goes to ParseLine with the next row number, while pen_ carries over between lines. A
// newline at the very end leaves nothing to parse and so starts no extra row.
CapturedScreen::CapturedScreen(std::string_view capture)
    : cells_(kRows * kColumns) {
  int row = 1;
  while (!capture.empty()) {
    const std::size_t end = capture.find('\n');
    const std::string_view line = capture.substr(0, end);
    // Checked before ParseLine, which indexes cells_ by row without a check of its own.
    if (row > kRows) {
      problems_.push_back("more than 25 rows");
      break;
    }
    ParseLine(line, row++);
    // Must come before the removal: npos + 1 wraps to 0, which would remove nothing and parse the
    // same line again.
    if (end == std::string_view::npos) break;
    capture.remove_prefix(end + 1);
  }
}

const TerminalCell& CapturedScreen::At(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) {
    throw std::out_of_range("no such captured cell");
  }
  // Cells lie row by row, so row 2, column 1 is index 80.
  return cells_[(row - 1) * kColumns + (column - 1)];
}

std::string CapturedScreen::Text(int row, int first, int last) const {
  std::string text;
  for (int column = first; column <= last; ++column) {
    text += EncodeUtf8(At(row, column).glyph);
  }
  return text;
}

void CapturedScreen::ParseLine(std::string_view line, int row) {
  const std::string where = "row " + std::to_string(row) + ": ";
  int column = 1;
  std::size_t at = 0;
  while (at < line.size()) {
    const auto byte = static_cast<unsigned char>(line[at]);
    if (byte == 0x1B) {
      // A search that starts past the end yields npos, so a trailing escape byte is caught by the
      // test below.
      const std::size_t final = line.find_first_not_of("0123456789;", at + 2);
      if (at + 1 >= line.size() || line[at + 1] != '[' ||
          final == std::string_view::npos || line[final] != 'm') {
        problems_.push_back(where + "escape sequence other than SGR");
        return;
      }
      Select(SgrCodes(line.substr(at + 2, final - (at + 2))));
      at = final + 1;
      continue;
    }
    if (byte < 0x20 || byte == 0x7F) {
      problems_.push_back(where + "control byte " + std::to_string(byte));
      ++at;
      continue;
    }
    const char32_t glyph = DecodeOne(line, at);
    if (glyph == U'\uFFFD') problems_.push_back(where + "malformed UTF-8");
    // Tested only once another glyph turns up, so SGR sequences after the 80th cell still reach
    // pen_ for the next row.
    if (column > kColumns) {
      problems_.push_back(where + "more than 80 cells");
      return;
    }
    TerminalCell& cell = cells_[(row - 1) * kColumns + (column - 1)];
    // The glyph is set after the copy, which would otherwise overwrite it with the pen's blank.
    cell = pen_;
    cell.glyph = glyph;
    ++column;
  }
}

// Codes act on pen_ from left to right: 0;5;97;44 resets it, then sets blinking, foreground 15 and
// background 4.
void CapturedScreen::Select(const std::vector<int>& codes) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    if (code == 0) {
      pen_ = TerminalCell{};
    } else if (code == 5) {
      pen_.blinking = true;
    } else if (code == 25) {
      pen_.blinking = false;
    } else if (code == 7) {
      pen_.inverse = true;
    } else if (code == 27) {
      pen_.inverse = false;
    } else if (code >= 30 && code <= 37) {
      pen_.foreground = TerminalColour::Indexed(code - 30);
    } else if (code >= 90 && code <= 97) {
      pen_.foreground = TerminalColour::Indexed(code - 90 + 8);
    } else if (code >= 40 && code <= 47) {
      pen_.background = TerminalColour::Indexed(code - 40);
    } else if (code >= 100 && code <= 107) {
      pen_.background = TerminalColour::Indexed(code - 100 + 8);
    } else if (code == 39) {
      pen_.foreground = TerminalColour{};
    } else if (code == 49) {
      pen_.background = TerminalColour{};
    } else if ((code == 38 || code == 48) && i + 4 < codes.size() &&
               codes[i + 1] == 2) {
      // 38;2;170;0;170 packs to 0xAA00AA.
      const auto rgb = static_cast<std::uint32_t>(
          (codes[i + 2] << 16) | (codes[i + 3] << 8) | codes[i + 4]);
      (code == 38 ? pen_.foreground : pen_.background) =
          TerminalColour::Rgb(rgb);
      // Skips the mode and the three components, which would otherwise be read as codes of their
      // own; a 0 among them would reset the pen.
      i += 4;
    } else if (code >= 1 && code <= 9) {
      // 5 and 7 were taken above, so this catches 1 to 4, 6, 8 and 9. Only a reset clears the
      // flag.
      pen_.otherAttributes = true;
    } else {
      problems_.push_back("SGR code " + std::to_string(code));
    }
  }
}

}  // namespace kv::testing
