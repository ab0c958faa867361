// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_RUN_RUN_COMMAND_H_
#define KVELLAN6_RUN_RUN_COMMAND_H_

#include <span>
#include <string>

#include "run/run_driver.h"

namespace kv {

// The program as the shell starts it, given the words after its name: the
// options in front, then the fixed switches and the path. Help, version and
// usage errors are answered here, on the standard streams, without a
// screen; everything else is the run driver's. Returns the exit status: 0,
// 1 after a fault or a text that could not be written, 2 after a usage
// error.
int RunCommand(std::span<const std::string> arguments, Platform& platform);

}  // namespace kv

#endif  // KVELLAN6_RUN_RUN_COMMAND_H_
