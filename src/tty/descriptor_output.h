// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TTY_DESCRIPTOR_OUTPUT_H_
#define KVELLAN6_TTY_DESCRIPTOR_OUTPUT_H_

#include <string_view>

namespace kv {

// Writes every byte to the terminal's file descriptor, however many calls it
// takes; a failure throws Fault.
void WriteAll(int fd, std::string_view bytes);

}  // namespace kv

#endif  // KVELLAN6_TTY_DESCRIPTOR_OUTPUT_H_
