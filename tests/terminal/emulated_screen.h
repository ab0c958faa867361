// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_TERMINAL_EMULATED_SCREEN_H_
#define KVELLAN6_TESTS_TERMINAL_EMULATED_SCREEN_H_

#include <string>
#include <string_view>

#include "screen/status_lines.h"
#include "support/vt_emulator.h"
#include "terminal/captured_screen.h"

namespace kv::testing {

// The glyphs of row, columns first to last, of what a run sent to a
// pseudo-terminal, in UTF-8.
inline std::string EmulatedText(const VtEmulator& terminal, int row, int first,
                                int last) {
  std::string text;
  for (int column = first; column <= last; ++column) {
    text += EncodeUtf8(terminal.At(row, column).glyph);
  }
  return text;
}

// Whether the bytes a run sent so far show the exit prompt: a wait until
// then knows the whole screen is there.
inline bool ShowsExitPrompt(std::string_view output) {
  VtEmulator terminal;
  terminal.Feed(output);
  return EmulatedText(terminal, 10, 23, 43) == kExitPromptText;
}

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_TERMINAL_EMULATED_SCREEN_H_
