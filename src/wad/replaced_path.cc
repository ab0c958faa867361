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

// A file of a few maps renamed over a game's IWAD, as root over an
// installed one, would lose the game itself; a table renamed over any WAD
// is a slip of the arguments that nothing would undo.
void RequireNoWadAt(FileSystem& files, const std::string& path,
                    RefusedWads refused, const ReplacedPathTexts& texts) {
  bool isRefused;
  try {
    isRefused = refused == RefusedWads::kIwads ? IsIwadFile(files, path)
                                               : IsWadFile(files, path);
  } catch (const FileReadFault&) {
    std::throw_with_nested(UserFault(std::string(texts.cannotWrite)));
  }
  if (isRefused) throw UserFault(std::string(texts.refusedKind));
}

}  // namespace kv
