// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_CLI_SWITCH_SLIP_H_
#define KVELLAN6_CLI_SWITCH_SLIP_H_

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The line standard error adds to "INVALID LEVEL SPECIFIED": what was
// expected, and where to read more; first, where the command tail shows
// it, the likely slip: the path in front of the switches, a blank inside
// one, a digit left out, an option the tool lacks (-v), -o whose OUT was
// forgotten, so that it took the start switch (output), or the path alone,
// for which --levels all is the run a player wants.
std::string SlipHint(std::string_view commandTail,
                     const std::optional<std::string>& output);

}  // namespace kv

#endif  // KVELLAN6_CLI_SWITCH_SLIP_H_
