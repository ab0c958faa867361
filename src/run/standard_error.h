#ifndef KVELLAN6_RUN_STANDARD_ERROR_H_
#define KVELLAN6_RUN_STANDARD_ERROR_H_

#include <ostream>
#include <string_view>

#include "textscreen/cp437.h"

namespace kv {

// Where every line about a command line that cannot be run points.
inline constexpr char kHelpHint[] = "try 'kvellan6 --help'";

// One line on standard error, the program's name first. Standard error is
// often a terminal: the message reaches it as the screen shows it, so that a
// path's control bytes stay harmless code page 437 glyphs.
inline void Complain(std::ostream& errors, std::string_view message) {
  errors << "kvellan6: " << Cp437Text(message) << '\n';
  errors.flush();
}

}  // namespace kv

#endif  // KVELLAN6_RUN_STANDARD_ERROR_H_
