// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_GAME_IWAD_FILE_H_
#define KVELLAN6_GAME_IWAD_FILE_H_

#include <optional>
#include <string>

#include "game/game_lumps.h"
#include "wad/file_system.h"
#include "wad/wad_directory.h"
#include "wad/wad_file.h"

namespace kv {

// The game named by --iwad, open for reading with its directory, locked
// shared while it is open (WadFile::Open). An IWAD that is the WAD itself,
// by any name, is read through wad: opened a second time, the WAD that a
// run in place holds alone would be locked against the run itself.
//
// Throws UserFault, the error line's text naming the IWAD: "IWAD NOT FOUND "
// and shownIwadPath (standard error gets iwadPath itself), "IWAD FILE IS IN
// USE", "IWAD IS NOT A WAD FILE", "READ ERROR ON IWAD FILE".
class IwadFile {
 public:
  IwadFile(WadFile& wad, const WadDirectory& directory, FileSystem& files,
           const std::string& iwadPath, const std::string& shownIwadPath);
  IwadFile(const IwadFile&) = delete;
  IwadFile& operator=(const IwadFile&) = delete;

  WadFile& file() { return own_ ? *own_ : wad_; }
  const WadDirectory& directory() const {
    return ownDirectory_ ? *ownDirectory_ : directory_;
  }
  // Whether it is the WAD itself.
  bool isTheWad() const { return !own_; }

  // Throws "NO TEXTURE1 IN IWAD" where the game has no TEXTURE1 lump, its
  // name compared as the engines compare it: they refuse such a game,
  // whatever the WAD holds.
  void RequireTexture1() const;

  // Lets go of the game's own file, with any error the system deferred.
  void Close();

 private:
  WadFile& wad_;
  const WadDirectory& directory_;
  std::optional<WadFile> own_;
  std::optional<WadDirectory> ownDirectory_;
};

// The lumps the game sees: those of the IWAD, where there is one, under the
// WAD's. Both must outlive what is returned.
GameLumps LumpsOverIwad(WadFile& wad, const WadDirectory& directory,
                        IwadFile* iwad);

}  // namespace kv

#endif  // KVELLAN6_GAME_IWAD_FILE_H_
