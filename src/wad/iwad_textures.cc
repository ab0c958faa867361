#include "wad/iwad_textures.h"

#include <optional>
#include <string_view>

#include "base/fault.h"

namespace kv {

namespace {

TextureDefinitions ReadOverGame(WadFile& wad, const WadDirectory& directory,
                                WadFile& game,
                                const WadDirectory& gameDirectory,
                                const std::set<std::string>& wanted) {
  if (FindLastEntryNamed(gameDirectory, "TEXTURE1") == nullptr) {
    throw UserFault("NO TEXTURE1 IN IWAD");
  }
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

TextureDefinitions ReadTexturesOverIwad(WadFile& wad,
                                        const WadDirectory& directory,
                                        FileSystem& files,
                                        const std::string& iwadPath,
                                        const std::string& shownIwadPath,
                                        const std::set<std::string>& wanted) {
  // Opened a second time, the WAD that this run writes and holds alone
  // would be locked against the run itself: read through the open WAD.
  if (IsTheWad(files, wad, iwadPath)) {
    return ReadOverGame(wad, directory, wad, directory, wanted);
  }
  // The game's file names itself in every fault it meets, so that the user
  // knows which file to mend.
  WadFile game = WadFile::Open(files, iwadPath, FileAccess::kRead,
                               shownIwadPath, kIwadFaultTexts);
  const WadDirectory gameDirectory = ScanDirectory(game);
  TextureDefinitions list =
      ReadOverGame(wad, directory, game, gameDirectory, wanted);
  game.Close();
  return list;
}

}  // namespace kv
