// SPDX-License-Identifier: GPL-2.0-or-later
#include "textscreen/vt_renderer.h"

#include <cstdint>
#include <string>

#include "textscreen/cp437.h"

namespace kv {

namespace {

constexpr std::uint8_t kUnknown = 0xFF;
constexpr Cell kUnknownCell{' ', kUnknown, kUnknown};

// The standard 16-colour PC text palette, as 0xRRGGBB.
constexpr std::array<std::uint32_t, 16> kVgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
    0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
    0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The PC numbers its colours blue-green-red, ANSI red-green-blue: the ANSI
// colour number of each PC colour 0-7.
constexpr std::array<int, 8> kAnsiNumber = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kBlinkingFrom = 16;
constexpr int kLightGrey = 7;

bool Blinks(const Cell& cell) { return cell.foreground >= kBlinkingFrom; }

void AppendRgb(std::uint32_t rgb, std::string& out) {
  out += std::to_string((rgb >> 16) & 0xFF);
  out += ';';
  out += std::to_string((rgb >> 8) & 0xFF);
  out += ';';
  out += std::to_string(rgb & 0xFF);
}

}  // namespace

VtRenderer::VtRenderer(ColourDepth depth) : depth_(depth) {
  shown_.fill(kUnknownCell);
  colours_ = kUnknownCell;
}

std::string VtRenderer::Update(const TextConsole& console, int rows) {
  std::string out;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= TextConsole::kColumns; ++column) {
      const Cell cell = Appearance(console.At(row, column));
      Cell& shown = shown_[(row - 1) * TextConsole::kColumns + (column - 1)];
      if (cell == shown) continue;
      MoveTo(row, column, out);
      SetColours(cell, out);
      out += Cp437Glyph(cell.character);
      shown = cell;
      // Past the last column the cursor's place depends on the terminal's
      // width and wrapping, so it is taken as unknown.
      cursorColumn_ = column < TextConsole::kColumns ? column + 1 : 0;
    }
  }
  if (!out.empty()) showsDrawing_ = true;
  return out;
}

std::string VtRenderer::Clear() {
  shown_.fill(kUnknownCell);
  colours_ = kUnknownCell;
  cursorRow_ = 1;
  cursorColumn_ = 1;
  showsDrawing_ = false;
  return "\x1b[0m\x1b[2J\x1b[H";
}

// A background from 8 to 15 shows as that code less 8, so two cells that
// differ only there look the same. Without colour all that is left of a
// cell's colours is whether it blinks and whether it shows inverted: the
// monochrome attributes 7 on 0 and 0 on 7, blinking or not.
Cell VtRenderer::Appearance(const Cell& cell) const {
  const auto background = static_cast<std::uint8_t>(cell.background % 8);
  if (depth_ != ColourDepth::kNoColour) {
    return Cell{cell.character, cell.foreground, background};
  }
  const bool inverse = background == kLightGrey;
  return Cell{cell.character,
              static_cast<std::uint8_t>((inverse ? 0 : kLightGrey) +
                                        (Blinks(cell) ? kBlinkingFrom : 0)),
              static_cast<std::uint8_t>(inverse ? kLightGrey : 0)};
}

void VtRenderer::MoveTo(int row, int column, std::string& out) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(column);
  out += 'H';
  cursorRow_ = row;
  cursorColumn_ = column;
}

void VtRenderer::SetColours(const Cell& cell, std::string& out) {
  if (cell.foreground == colours_.foreground &&
      cell.background == colours_.background) {
    return;
  }
  const int foreground = cell.foreground % 16;
  const int background = cell.background % 8;
  // Starting from 0 turns off a blink or an inverse left by the previous
  // colours.
  out += "\x1b[0";
  switch (depth_) {
    case ColourDepth::kTrueColour:
      out += ";38;2;";
      AppendRgb(kVgaPalette[foreground], out);
      out += ";48;2;";
      AppendRgb(kVgaPalette[background], out);
      break;
    case ColourDepth::kAnsi16:
      out += ';';
      out += std::to_string((foreground < 8 ? 30 : 90) +
                            kAnsiNumber[foreground % 8]);
      out += ';';
      out += std::to_string(40 + kAnsiNumber[background]);
      break;
    case ColourDepth::kNoColour:
      if (background == kLightGrey) out += ";7";
      break;
  }
  if (Blinks(cell)) out += ";5";
  out += 'm';
  colours_ = cell;
}

}  // namespace kv
