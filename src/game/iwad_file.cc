// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/iwad_file.h"

#include <optional>
#include <utility>
#include <vector>

#include "base/fault.h"

namespace kv {

namespace {

// Whether the game is the WAD itself, by any name. A path the system cannot
// examine is not: opening it says why.
bool IsTheWad(FileSystem& files, const WadFile& wad,
              const std::string& iwadPath) {
  try {
    return files.SameFile(wad.path(), iwadPath);
  } catch (const FileOpenFault&) {
    return false;
  }
}

}  // namespace

IwadFile::IwadFile(WadFile& wad, const WadDirectory& directory,
                   FileSystem& files, const std::string& iwadPath,
                   const std::string& shownIwadPath)
    : wad_(wad), directory_(directory) {
  if (IsTheWad(files, wad, iwadPath)) return;
  // The game's file names itself in every fault it meets, so that the user
  // knows which file to mend.
  own_.emplace(WadFile::Open(files, iwadPath, FileAccess::kRead, shownIwadPath,
                             kIwadFaultTexts));
  ownDirectory_.emplace(ScanDirectory(*own_));
}

void IwadFile::RequireTexture1() const {
  if (!FindLastLumpNamed(directory(), "TEXTURE1")) {
    throw UserFault("NO TEXTURE1 IN IWAD");
  }
}

void IwadFile::Close() {
  if (own_) own_->Close();
}

GameLumps LumpsOverIwad(WadFile& wad, const WadDirectory& directory,
                        IwadFile* iwad) {
  std::vector<LoadedWad> files;
  if (iwad != nullptr && !iwad->isTheWad()) {
    files.push_back({&iwad->file(), &iwad->directory()});
  }
  files.push_back({&wad, &directory});
  return GameLumps(std::move(files));
}

}  // namespace kv
