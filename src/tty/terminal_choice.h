// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TTY_TERMINAL_CHOICE_H_
#define KVELLAN6_TTY_TERMINAL_CHOICE_H_

#include <memory>
#include <string_view>

#include "textscreen/terminal.h"
#include "textscreen/vt_renderer.h"
#include "tty/vt_terminal.h"

namespace kv {

// The screen, or plain text: for a pipe, a log or a dumb terminal, as
// anyone expects, without a wait for a key that may never come; for a
// terminal too small to show the screen, with a note that says why, and a
// wait for a key as the screen's.
enum class TerminalKind { kVt, kPlain, kTooSmall };

// The screen is drawn only on a terminal that understands escape sequences
// and can hold it, or all of it but its last row (RowsShownIn).
TerminalKind ChooseTerminalKind(bool outputIsTerminal, int columns, int rows,
                                std::string_view term);

// From the NO_COLOR and COLORTERM environment variables (empty when unset):
// no colour when NO_COLOR holds anything at all, as the no-color convention
// asks; else 24-bit colour when COLORTERM says "truecolor" or "24bit".
ColourDepth ColourDepthFor(std::string_view noColor,
                           std::string_view colorterm);

// The backend for this process's standard output: a VtTerminal on standard
// input and output, or a PlainTerminal printing to std::cout. Why a
// terminal too small for the screen gets text instead, now or when its
// window shrinks, goes to say, once; the text then waits for a key.
std::unique_ptr<Terminal> OpenTerminal(const NoteSink& say);

}  // namespace kv

#endif  // KVELLAN6_TTY_TERMINAL_CHOICE_H_
