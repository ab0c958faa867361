// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/vt_emulator.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace kv::testing {

namespace {

// ANSI colours 0-7 and their bright forms 8-15, in ANSI order (red before
// blue), as a PC-palette terminal shows them.
constexpr std::array<std::uint32_t, 16> kAnsiPalette = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
    0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
    0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};

std::string Describe(unsigned char byte) {
  return "byte " + std::to_string(static_cast<int>(byte));
}

}  // namespace

// Cells lie row by row in one vector, each starting as a blank in the default colours.
VtEmulator::VtEmulator(int rows) : rows_(rows), cells_(rows * kColumns) {}

const EmulatedCell& VtEmulator::At(int row, int column) const {
  if (row < 1 || row > rows_ || column < 1 || column > kColumns) {
    throw std::out_of_range("no such emulated cell");
  }
  return cells_[(row - 1) * kColumns + (column - 1)];
}

void VtEmulator::Feed(std::string_view bytes) {
  for (char c : bytes) FeedByte(static_cast<unsigned char>(c));
}

// The state, the gathered parameters and a half-read UTF-8 character live in members, so a
// sequence may be split between two calls of Feed.
void VtEmulator::FeedByte(unsigned char byte) {
  if (state_ == State::kEscape) {
    if (byte == '[') {
      state_ = State::kCsi;
      parameters_.clear();
    } else {
      problems_.push_back("escape followed by " + Describe(byte));
      state_ = State::kText;
    }
    return;
  }
  if (state_ == State::kCsi) {
    // '?' is 0x3F, just below the final bytes, so "?25l" reaches Execute as "?25" and 'l'. Control
    // bytes are gathered too and come out there as an unknown sequence.
    if (byte >= 0x40 && byte <= 0x7E) {
      state_ = State::kText;
      Execute(static_cast<char>(byte), parameters_);
    } else {
      parameters_.push_back(static_cast<char>(byte));
    }
    return;
  }
  if (utf8Left_ > 0) {
    // The byte that cuts a sequence short is not lost: it falls through to the code below as the
    // start of something new.
    if ((byte & 0xC0) != 0x80) {
      problems_.push_back("UTF-8 sequence cut by " + Describe(byte));
      utf8Left_ = 0;
    } else {
      // Each continuation byte adds six bits: 0xC3 0x89 gives 0x03, then 0x03 << 6 | 0x09 = 0xC9.
      utf8Value_ = (utf8Value_ << 6) | (byte & 0x3F);
      if (--utf8Left_ == 0) {
        // The minimum catches overlong forms, such as 0xE0 0x80 0x80 for U+0000.
        if (utf8Value_ < utf8Minimum_ ||
            (utf8Value_ >= 0xD800 && utf8Value_ <= 0xDFFF) ||
            utf8Value_ > 0x10FFFF) {
          problems_.push_back("malformed UTF-8");
        } else if (utf8Value_ >= 0x80 && utf8Value_ <= 0x9F) {
          problems_.push_back("C1 control " +
                              std::to_string(static_cast<int>(utf8Value_)));
        } else {
          Print(utf8Value_);
        }
      }
      return;
    }
  }
  if (byte == 0x1B) {
    state_ = State::kEscape;
  } else if (byte == '\r') {
    column_ = 1;
    pendingWrap_ = false;
  } else if (byte == '\n') {
    // The column stays, so text for the start of the next row needs a "\r" as well.
    LineFeed();
  } else if (byte < 0x20 || byte == 0x7F) {
    problems_.push_back("control " + Describe(byte));
  } else if (byte < 0x80) {
    Print(byte);
  } else if ((byte & 0xE0) == 0xC0) {
    // The lead byte gives the top bits, the count of bytes still to come and the smallest value
    // that needs this length.
    utf8Value_ = byte & 0x1F, utf8Left_ = 1, utf8Minimum_ = 0x80;
  } else if ((byte & 0xF0) == 0xE0) {
    utf8Value_ = byte & 0x0F, utf8Left_ = 2, utf8Minimum_ = 0x800;
  } else if ((byte & 0xF8) == 0xF0) {
    utf8Value_ = byte & 0x07, utf8Left_ = 3, utf8Minimum_ = 0x10000;
  } else {
    problems_.push_back("malformed UTF-8 lead " + Describe(byte));
  }
}

void VtEmulator::Execute(char final, const std::string& parameters) {
  // Private modes are matched whole, before the split into numbers, which would reject the '?'.
  if (parameters == "?25" && (final == 'l' || final == 'h')) {
    cursorVisible_ = final == 'h';
    return;
  }
  if (parameters == "?7" && (final == 'l' || final == 'h')) {
    autowrap_ = final == 'h';
    pendingWrap_ = false;
    return;
  }
  std::vector<int> numbers;
  std::size_t start = 0;
  // The bound is inclusive so that an empty field counts as 0: "" gives {0}, which makes a bare
  // CSI m a reset, and "5;" gives {5, 0}.
  while (start <= parameters.size()) {
    const std::size_t end =
        std::min(parameters.find(';', start), parameters.size());
    const std::string field = parameters.substr(start, end - start);
    if (!std::all_of(field.begin(), field.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
      problems_.push_back("unknown sequence CSI " + parameters + final);
      return;
    }
    numbers.push_back(field.empty() ? 0 : std::stoi(field));
    start = end + 1;
  }
  if (final == 'H') {
    // A row or column left out or given as 0 means 1.
    const int row = numbers.size() > 0 && numbers[0] > 0 ? numbers[0] : 1;
    const int column = numbers.size() > 1 && numbers[1] > 0 ? numbers[1] : 1;
    // A terminal keeps the cursor on its last row, as this one does.
    row_ = std::min(row, rows_);
    column_ = std::min(column, kColumns);
    pendingWrap_ = false;
  } else if (final == 'J' && numbers == std::vector<int>{2}) {
    // The cursor stays where it is. Cleared cells take the pen's colours but neither its blinking
    // nor its inverse.
    std::fill(cells_.begin(), cells_.end(),
              EmulatedCell{U' ', pen_.foreground, pen_.background, false});
  } else if (final == 'm') {
    SelectGraphicRendition(numbers);
  } else {
    problems_.push_back("unknown sequence CSI " + parameters + final);
  }
}

void VtEmulator::SelectGraphicRendition(const std::vector<int>& codes) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    if (code == 0) {
      pen_ = EmulatedCell{};
    } else if (code == 5) {
      pen_.blinking = true;
    } else if (code == 7) {
      pen_.inverse = true;
    } else if (code >= 30 && code <= 37) {
      pen_.foreground = kAnsiPalette[code - 30];
    } else if (code >= 90 && code <= 97) {
      pen_.foreground = kAnsiPalette[code - 90 + 8];
    } else if (code >= 40 && code <= 47) {
      pen_.background = kAnsiPalette[code - 40];
    } else if ((code == 38 || code == 48) && i + 4 < codes.size() &&
               codes[i + 1] == 2) {
      const std::uint32_t rgb = static_cast<std::uint32_t>(
          (codes[i + 2] << 16) | (codes[i + 3] << 8) | codes[i + 4]);
      (code == 38 ? pen_.foreground : pen_.background) = rgb;
      // Steps over the 2 and the three components, which would otherwise be read as codes: a
      // component of 5 would switch blinking on.
      i += 4;
    } else {
      problems_.push_back("unknown SGR " + std::to_string(code));
    }
  }
}

// The wrap is put off: a glyph in column 80 leaves the cursor there, and the next glyph moves to
// the row below. The bottom row can thus be filled to its last cell without scrolling.
void VtEmulator::Print(char32_t glyph) {
  if (pendingWrap_) {
    column_ = 1;
    LineFeed();
  }
  EmulatedCell& cell = cells_[(row_ - 1) * kColumns + (column_ - 1)];
  cell = pen_;
  cell.glyph = glyph;
  ++glyphsPrinted_;
  // Without autowrap the cursor stays in the last column, and the next glyph overwrites this one.
  if (column_ < kColumns) {
    ++column_;
  } else if (autowrap_) {
    pendingWrap_ = true;
  }
}

void VtEmulator::LineFeed() {
  pendingWrap_ = false;
  if (row_ < rows_) {
    ++row_;
    return;
  }
  // On the last row the screen scrolls. The target lies before the source, so std::copy may
  // overlap; with a single row nothing is copied and the row is just blanked.
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(),
            EmulatedCell{U' ', pen_.foreground, pen_.background, false});
}

}  // namespace kv::testing
