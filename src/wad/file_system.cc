// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/file_system.h"

#include <climits>
#include <string_view>

namespace kv {

std::string TemporaryNamePrefix(const std::string& name) {
  constexpr std::string_view kTag = ".kvellan6-";
  // Cut so that the temporary name stays within the longest a folder
  // takes, however long the file's own name.
  const std::size_t room = NAME_MAX - 1 - kTag.size() - kTemporaryNameLetters;
  std::string prefix = ".";
  prefix.append(name, 0, room).append(kTag);
  return prefix;
}

}  // namespace kv
