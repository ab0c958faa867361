// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_CLI_COMMAND_TAIL_H_
#define KVELLAN6_CLI_COMMAND_TAIL_H_

#include <span>
#include <string>

namespace kv {

// The command line after the program name and the options, as one text in
// the way a DOS program received it: the words joined by single blanks,
// leading blanks removed. Letters keep their case: whoever reads a switch
// upper-cases it, and the path is opened as typed. DOS ended the tail at a
// carriage return; on Linux that is a byte of a file name like any other,
// and cutting there would open another file, so the tail runs to the last
// word's end.
std::string FormCommandTail(std::span<const std::string> words);

}  // namespace kv

#endif  // KVELLAN6_CLI_COMMAND_TAIL_H_
