// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_CLI_HELP_TEXT_H_
#define KVELLAN6_CLI_HELP_TEXT_H_

#include <ostream>
#include <string_view>

namespace kv {

// Where every line about a command line that cannot be run points.
inline constexpr char kHelpHint[] = "try 'kvellan6 --help'";

// True only for "/H" or "/?" alone, in either case: "/H " with a blank,
// "/HELP" and "-H" are ordinary starts.
bool IsHelpRequest(std::string_view commandTail);

// The original's eight help lines, each followed by a line end.
void ShowHelp(std::ostream& out);

// The help that --help prints: the synopsis, the switches and the options,
// an example and the exit statuses.
void ShowUsage(std::ostream& out);

// What --version prints: "kvellan6 1.06".
void ShowVersion(std::ostream& out);

}  // namespace kv

#endif  // KVELLAN6_CLI_HELP_TEXT_H_
