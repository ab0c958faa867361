// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/iwad_textures.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fault.h"

namespace kv {

namespace {

// Joins a WAD with the game it is played over, so that lumps and textures can be read from both.
// IwadFile opens and scans the game, or stands in for the WAD where both are one file.
// ReadTexturesOverIwad first insists on a TEXTURE1 in the game, then ReadOverGame chooses the
// source of each texture lump separately and gathers the lumps in one list. Each lump is read with
// the file and the length of the directory it was found in.
TextureDefinitions ReadOverGame(WadFile& wad, const WadDirectory& directory,
                                WadFile& game,
                                const WadDirectory& gameDirectory,
                                const std::set<std::string>& wanted) {
  TextureDefinitions list;
  for (const std::string_view lumpName : {"TEXTURE1", "TEXTURE2"}) {
    if (const DirectoryEntry* own = FindLastEntryNamed(directory, lumpName)) {
      AddTextureLump(wad, *own, directory.wadLength, wanted, list);
    } else if (const DirectoryEntry* inGame =
                   FindLastEntryNamed(gameDirectory, lumpName)) {
      AddTextureLump(game, *inGame, gameDirectory.wadLength, wanted, list);
    }
  }
  return list;
}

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
  // With own_ and ownDirectory_ left empty, file() and directory() give the WAD's own, and
  // isTheWad() is true.
  if (IsTheWad(files, wad, iwadPath)) return;
  // The game's file names itself in every fault it meets, so that the user
  // knows which file to mend.
  own_.emplace(WadFile::Open(files, iwadPath, FileAccess::kRead, shownIwadPath,
                             kIwadFaultTexts));
  ownDirectory_.emplace(ScanDirectory(*own_));
}

void IwadFile::RequireTexture1() const {
  if (FindLastEntryNamed(directory(), "TEXTURE1") == nullptr) {
    throw UserFault("NO TEXTURE1 IN IWAD");
  }
}

void IwadFile::Close() {
  // Where the game is the WAD there is nothing to close here: the WAD stays open for its owner.
  if (own_) own_->Close();
}

GameLumps LumpsOverIwad(WadFile& wad, const WadDirectory& directory,
                        IwadFile* iwad) {
  std::vector<LoadedWad> files;
  // Without this check a game that is the WAD would be listed twice.
  if (iwad != nullptr && !iwad->isTheWad()) {
    files.push_back({&iwad->file(), &iwad->directory()});
  }
  // The WAD goes last, so that its lumps lie over the game's.
  files.push_back({&wad, &directory});
  return GameLumps(std::move(files));
}

TextureDefinitions ReadTexturesOverIwad(WadFile& wad,
                                        const WadDirectory& directory,
                                        IwadFile& iwad,
                                        const std::set<std::string>& wanted) {
  iwad.RequireTexture1();
  return ReadOverGame(wad, directory, iwad.file(), iwad.directory(), wanted);
}

}  // namespace kv
