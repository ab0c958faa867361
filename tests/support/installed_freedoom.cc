// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/installed_freedoom.h"

#include <fstream>
#include <iterator>

namespace kv::testing {

// Reads the whole WAD through a binary stream; a file that will not open, for whatever reason,
// gives nothing, not a fault.
std::optional<std::string> InstalledFreedoomWad(const std::string& name) {
  std::ifstream file(kFreedoomDirectory + name, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace kv::testing
