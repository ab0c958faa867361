// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_RUN_LINE_VALUE_H_
#define KVELLAN6_RUN_LINE_VALUE_H_

#include <string>
#include <string_view>

namespace kv {

// A value as a line of text holds it: a byte below 32 (a tab, a line feed),
// 127 or a backslash as \xNN, so that it neither ends its line nor splits
// it, and every other byte as it is.
std::string LineValue(std::string_view value);

}  // namespace kv

#endif  // KVELLAN6_RUN_LINE_VALUE_H_
