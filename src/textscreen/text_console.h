// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTSCREEN_TEXT_CONSOLE_H_
#define KVELLAN6_TEXTSCREEN_TEXT_CONSOLE_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

// One screen cell, as in PC text-mode video memory: a code-page 437 character
// and a colour pair in the console's codes (foreground 0-31, 16 and up
// blinking; background 0-15, shown modulo 8).
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class TextConsole;

// Told after every change of the console, so that a terminal backend can
// bring the real screen up to date in its own time.
class ConsoleObserver {
 public:
  virtual ~ConsoleObserver() = default;
  virtual void ConsoleChanged(const TextConsole& console) = 0;
};

// The 80x25 colour text screen, as a model that knows nothing of terminals.
// Rows and columns count from 1. Rows 1-24 scroll; row 25 never does.
class TextConsole {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  TextConsole();

  // Every cell of rows 1-25 becomes a blank in the current colours; the
  // cursor goes to (1, 1).
  void Clear();
  // Applies to later writes. A code out of range is a fault.
  void SetColour(int foreground, int background);
  // Row 1-25, column 1-80; paints nothing. Out of range is a fault.
  void MoveCursor(int row, int column);
  // Writes text at the cursor with the console's wrapping rules.
  void Write(std::string_view text);
  // Writes text, then ends the line.
  void WriteLine(std::string_view text);
  // Writes FormatNumber(value).
  void WriteNumber(long long value);

  const Cell& At(int row, int column) const;
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  // The text of one row, one byte per cell.
  std::string RowText(int row) const;

  void SetObserver(ConsoleObserver* observer) { observer_ = observer; }

 private:
  // Write's placing of the characters, without telling the observer.
  void PutText(std::string_view text);
  void EndLine();
  void Changed();

  std::array<Cell, kRows * kColumns> cells_;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
  ConsoleObserver* observer_ = nullptr;
};

// The console's rule for printing a number: a blank when zero or more, "-"
// when negative, the digits, one blank. 27 gives " 27 ", -1 gives "-1 ".
std::string FormatNumber(long long value);

}  // namespace kv

#endif  // KVELLAN6_TEXTSCREEN_TEXT_CONSOLE_H_
