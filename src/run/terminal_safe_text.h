// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_RUN_TERMINAL_SAFE_TEXT_H_
#define KVELLAN6_RUN_TERMINAL_SAFE_TEXT_H_

#include <string>
#include <string_view>

namespace kv {

// Bytes as a line on a terminal may carry them: UTF-8 text as it stands, so
// that a path reads as the user typed it, and every byte that a terminal
// would act on or cannot show, escaped in C's way: the control characters
// (C0, DEL and the C1 controls U+0080 to U+009F) as \t, \n, \r or \xHH, and
// each byte that is not part of well-formed UTF-8 as \xHH.
std::string TerminalSafeText(std::string_view bytes);

}  // namespace kv

#endif  // KVELLAN6_RUN_TERMINAL_SAFE_TEXT_H_
