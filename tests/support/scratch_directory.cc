// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/scratch_directory.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

namespace kv::testing {

// Makes a directory of its own through mkdtemp and removes it, contents included, on destruction.
ScratchDirectory::ScratchDirectory(std::string_view prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() /
                         std::string(prefix).append("-XXXXXX"))
                            .string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a scratch directory");
  }
  // mkdtemp has written the chosen characters over the X's in pattern.
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // The overload with an error code does not throw on a failed removal, which would end the
  // program in a destructor.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace kv::testing
