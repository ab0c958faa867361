// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTSCREEN_PLAIN_TERMINAL_H_
#define KVELLAN6_TEXTSCREEN_PLAIN_TERMINAL_H_

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "textscreen/terminal.h"
#include "textscreen/text_console.h"

namespace kv {

// The 25 rows as lines of CP437 glyphs in UTF-8, trailing blanks removed:
// the screen as text, for readers without a screen.
std::string PlainScreen(const TextConsole& console);

// The backend for scripts, logs and CI, where there is no screen to draw on:
// no escape sequences, and nothing waits. The screen reaches the reader as
// text only when Flush prints it.
class PlainTerminal : public Terminal {
 public:
  explicit PlainTerminal(std::ostream& out);

  void ConsoleChanged(const TextConsole& console) override;
  // Prints PlainScreen.
  void Flush(const TextConsole& console) override;
  // Always a key, with no characters, at once.
  std::optional<std::string> PollKey() override;
  void AwaitInput(std::chrono::milliseconds timeout) override;
  void ClearScreen() override;
  // Only the final screen is printed.
  bool ShowsEveryChange() const override { return false; }

 private:
  std::ostream& out_;
};

}  // namespace kv

#endif  // KVELLAN6_TEXTSCREEN_PLAIN_TERMINAL_H_
