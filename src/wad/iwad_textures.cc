#include "wad/iwad_textures.h"

#include <optional>
#include <string_view>

#include "base/fault.h"

namespace kv {

TextureDefinitions ReadTexturesOverIwad(WadFile& wad,
                                        const WadDirectory& directory,
                                        FileSystem& files,
                                        const std::string& iwadPath,
                                        const std::string& shownIwadPath,
                                        const std::set<std::string>& wanted) {
  // The game's file names itself in every fault it meets, so that the user
  // knows which file to mend.
  WadFile iwad = WadFile::Open(files, iwadPath, FileAccess::kRead,
                               shownIwadPath, kIwadFaultTexts);
  const WadDirectory iwadDirectory = ScanDirectory(iwad);
  if (FindLastEntryNamed(iwadDirectory, "TEXTURE1") == nullptr) {
    throw UserFault("NO TEXTURE1 IN IWAD");
  }

  TextureDefinitions list;
  for (const std::string_view lumpName : {"TEXTURE1", "TEXTURE2"}) {
    if (const DirectoryEntry* own = FindLastEntryNamed(directory, lumpName)) {
      AddTextureLump(wad, *own, directory.wadLength, wanted, list);
    } else if (const DirectoryEntry* game =
                   FindLastEntryNamed(iwadDirectory, lumpName)) {
      AddTextureLump(iwad, *game, iwadDirectory.wadLength, wanted, list);
    }
  }
  iwad.Close();
  return list;
}

}  // namespace kv
