// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_RUN_STANDARD_ERROR_H_
#define KVELLAN6_RUN_STANDARD_ERROR_H_

#include <ostream>
#include <string_view>

#include "run/terminal_safe_text.h"

namespace kv {

// One line on standard error, the program's name first.
// Mended (glyphs): a path in it reads as typed, é as é, so that the user can
// find the file by it; standard error is often a terminal, so its control
// bytes, and bytes that are no UTF-8, are escaped (\r, \x1b) and cannot act
// on it.
inline void Complain(std::ostream& errors, std::string_view message) {
  errors << "kvellan6: " << TerminalSafeText(message) << '\n';
  errors.flush();
}

}  // namespace kv

#endif  // KVELLAN6_RUN_STANDARD_ERROR_H_
