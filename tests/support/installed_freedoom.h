// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_SUPPORT_INSTALLED_FREEDOOM_H_
#define KVELLAN6_TESTS_SUPPORT_INSTALLED_FREEDOOM_H_

#include <optional>
#include <string>

namespace kv::testing {

// Where Debian's freedoom and freedm packages install their WADs.
inline constexpr char kFreedoomDirectory[] = "/usr/share/games/doom/";

// The bytes of name, one of the installed Freedoom WADs (freedoom1.wad,
// freedoom2.wad, freedm.wad), read into memory so that a test never opens
// the installed file for anything but reading; nothing where it is missing,
// for the test to skip (scripts/setup installs them).
std::optional<std::string> InstalledFreedoomWad(const std::string& name);

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_SUPPORT_INSTALLED_FREEDOOM_H_
