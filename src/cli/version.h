// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_CLI_VERSION_H_
#define KVELLAN6_CLI_VERSION_H_

#include <string_view>

namespace kv {

// The tool and its version, as --version prints them.
inline constexpr std::string_view kToolVersion = "kvellan6 1.06";

}  // namespace kv

#endif  // KVELLAN6_CLI_VERSION_H_
