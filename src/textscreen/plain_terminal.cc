// SPDX-License-Identifier: GPL-2.0-or-later
#include "textscreen/plain_terminal.h"

#include <string>
#include <string_view>

#include "base/fault.h"
#include "textscreen/cp437.h"

namespace kv {

namespace {

std::string RowLine(const TextConsole& console, int row) {
  std::string text = console.RowText(row);
  // Code 0 shows as a blank too, so it goes with the trailing blanks; a row
  // of blanks finds none (npos), and npos + 1 empties it.
  text.resize(text.find_last_not_of(std::string_view(" \0", 2)) + 1);
  std::string line;
  for (char c : text) line += Cp437Glyph(static_cast<std::uint8_t>(c));
  line += '\n';
  return line;
}

}  // namespace

std::string PlainScreen(const TextConsole& console) {
  std::string screen;
  for (int row = 1; row <= TextConsole::kRows; ++row) {
    screen += RowLine(console, row);
  }
  return screen;
}

PlainTerminal::PlainTerminal(std::ostream& out) : out_(out) {}

// Nothing is shown while the run works; the final screen is printed whole.
void PlainTerminal::ConsoleChanged(const TextConsole&) {}

void PlainTerminal::Flush(const TextConsole& console) {
  out_ << PlainScreen(console) << std::flush;
  if (!out_) throw Fault("cannot write the screen to standard output");
}

std::optional<std::string> PlainTerminal::PollKey() { return std::string(); }

void PlainTerminal::AwaitInput(std::chrono::milliseconds) {}

// Text already printed cannot be taken back, and there is nothing else to
// clear.
void PlainTerminal::ClearScreen() {}

}  // namespace kv
