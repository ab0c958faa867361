// SPDX-License-Identifier: GPL-2.0-or-later
#include "textscreen/text_console.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <string>

#include "base/fault.h"

namespace kv {

namespace {

constexpr int kScrollingRows = 24;
constexpr int kMaxForeground = 31;
constexpr int kMaxBackground = 15;

void RequirePlace(int row, int column) {
  if (row < 1 || row > TextConsole::kRows || column < 1 ||
      column > TextConsole::kColumns) {
    throw Fault("screen place out of range: row " + std::to_string(row) +
                ", column " + std::to_string(column));
  }
}

int IndexOf(int row, int column) {
  return (row - 1) * TextConsole::kColumns + (column - 1);
}

}  // namespace

// A DOS program finds the cursor where the system left it and the colours at
// 7 on 0. There is no previous screen here, so the model starts as a blank
// screen in 7 on 0 with the cursor at (1, 1).
TextConsole::TextConsole() { cells_.fill(Cell{}); }

void TextConsole::Clear() {
  cells_.fill(Cell{' ', foreground_, background_});
  cursorRow_ = 1;
  cursorColumn_ = 1;
  Changed();
}

void TextConsole::SetColour(int foreground, int background) {
  if (foreground < 0 || foreground > kMaxForeground || background < 0 ||
      background > kMaxBackground) {
    throw Fault("colour out of range: " + std::to_string(foreground) + " on " +
                std::to_string(background));
  }
  foreground_ = static_cast<std::uint8_t>(foreground);
  background_ = static_cast<std::uint8_t>(background);
}

void TextConsole::MoveCursor(int row, int column) {
  RequirePlace(row, column);
  cursorRow_ = row;
  cursorColumn_ = column;
}

void TextConsole::Write(std::string_view text) {
  PutText(text);
  Changed();
}

void TextConsole::WriteLine(std::string_view text) {
  PutText(text);
  EndLine();
  Changed();
}

void TextConsole::WriteNumber(long long value) { Write(FormatNumber(value)); }

void TextConsole::PutText(std::string_view text) {
  // A text that does not fit in the rest of the row starts on a fresh row,
  // unless it already stands at the row's start.
  const auto columnsLeft =
      static_cast<std::size_t>(kColumns + 1 - cursorColumn_);
  if (text.size() > columnsLeft && cursorColumn_ != 1) EndLine();
  // A row's worth at a time: the progress display writes thousands of texts
  // a run, and the cells of one row lie side by side.
  while (!text.empty()) {
    if (cursorColumn_ > kColumns) EndLine();
    const std::size_t run = std::min(
        text.size(), static_cast<std::size_t>(kColumns + 1 - cursorColumn_));
    Cell* cell = &cells_[IndexOf(cursorRow_, cursorColumn_)];
    for (std::size_t i = 0; i < run; ++i) {
      cell[i] =
          Cell{static_cast<std::uint8_t>(text[i]), foreground_, background_};
    }
    cursorColumn_ += static_cast<int>(run);
    text.remove_prefix(run);
  }
}

const Cell& TextConsole::At(int row, int column) const {
  RequirePlace(row, column);
  return cells_[IndexOf(row, column)];
}

std::string TextConsole::RowText(int row) const {
  RequirePlace(row, 1);
  std::string text;
  text.reserve(kColumns);
  for (int column = 1; column <= kColumns; ++column) {
    text.push_back(static_cast<char>(cells_[IndexOf(row, column)].character));
  }
  return text;
}

void TextConsole::EndLine() {
  cursorColumn_ = 1;
  if (cursorRow_ < kScrollingRows) {
    ++cursorRow_;
    return;
  }
  // From row 24 or 25 the line end scrolls rows 1-24; row 25 stays put.
  const auto rowBegin = [this](int row) {
    return cells_.begin() + IndexOf(row, 1);
  };
  std::copy(rowBegin(2), rowBegin(kScrollingRows + 1), rowBegin(1));
  std::fill(rowBegin(kScrollingRows), rowBegin(kScrollingRows + 1),
            Cell{' ', foreground_, background_});
  cursorRow_ = kScrollingRows;
}

void TextConsole::Changed() {
  if (observer_ != nullptr) observer_->ConsoleChanged(*this);
}

std::string FormatNumber(long long value) {
  // The magnitude is taken unsigned so that the most negative value has one.
  const unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                : static_cast<unsigned long long>(value);
  // Built in one buffer: the progress display prints two numbers at each of
  // its updates, thousands a run.
  char text[2 + std::numeric_limits<unsigned long long>::digits10 + 2];
  text[0] = value < 0 ? '-' : ' ';
  char* end = std::to_chars(text + 1, std::end(text) - 1, magnitude).ptr;
  *end++ = ' ';
  return std::string(text, end);
}

}  // namespace kv
