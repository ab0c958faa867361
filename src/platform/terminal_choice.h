#ifndef KVELLAN6_PLATFORM_TERMINAL_CHOICE_H_
#define KVELLAN6_PLATFORM_TERMINAL_CHOICE_H_

#include <memory>
#include <string_view>

#include "textscreen/terminal.h"
#include "textscreen/vt_renderer.h"

namespace kv {

enum class TerminalKind { kVt, kPlain };

// The screen is drawn only on a terminal that can hold all of it and
// understands escape sequences; everything else gets plain text.
TerminalKind ChooseTerminalKind(bool outputIsTerminal, int columns, int rows,
                                std::string_view term);

// From the NO_COLOR and COLORTERM environment variables (empty when unset):
// no colour when NO_COLOR holds anything at all, as the no-color convention
// asks; else 24-bit colour when COLORTERM says "truecolor" or "24bit".
ColourDepth ColourDepthFor(std::string_view noColor,
                           std::string_view colorterm);

// The backend for this process's standard output: a VtTerminal on standard
// input and output, or a PlainTerminal printing to std::cout.
std::unique_ptr<Terminal> OpenTerminal();

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_TERMINAL_CHOICE_H_
