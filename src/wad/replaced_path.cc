// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/replaced_path.h"

#include <exception>

#include "base/fault.h"
#include "wad/wad_kind.h"

namespace kv {

void RequireNotTheSame(FileSystem& files, const std::string& path,
                       const std::string& kept, std::string_view refusal,
                       const ReplacedPathTexts& texts, SamePathTest same) {
  bool isSame;
  try {
    isSame = same(files, path, kept);
  } catch (const FileOpenFault&) {
    std::throw_with_nested(UserFault(std::string(texts.cannotWrite)));
  }
  if (isSame) throw UserFault(std::string(refusal));
}

// A file of a few maps, or a report, renamed over a game's IWAD, as root
// over an installed one, would lose the game itself.
void RequireNoIwadAt(FileSystem& files, const std::string& path,
                     const ReplacedPathTexts& texts) {
  bool iwad;
  try {
    iwad = IsIwadFile(files, path);
  } catch (const FileReadFault&) {
    std::throw_with_nested(UserFault(std::string(texts.cannotWrite)));
  }
  if (iwad) throw UserFault(std::string(texts.isAnIwad));
}

}  // namespace kv
