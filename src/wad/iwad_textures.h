#ifndef KVELLAN6_WAD_IWAD_TEXTURES_H_
#define KVELLAN6_WAD_IWAD_TEXTURES_H_

#include <set>
#include <string>

#include "wad/file_system.h"
#include "wad/texture_definitions.h"
#include "wad/wad_directory.h"

namespace kv {

// The texture list that the game shows the WAD with when it is played over
// the IWAD at iwadPath: TEXTURE1 and TEXTURE2 each the WAD's own where it
// has one and the IWAD's otherwise, as the engine takes the last lump of
// each name from the files it loads. The IWAD is only read, and must have
// a TEXTURE1 whatever the WAD holds. It is locked shared while it is read
// (WadFile::Open); an IWAD that is the WAD itself, by any name, is read
// through wad.
//
// Throws UserFault, the error line's text naming the IWAD: "IWAD NOT FOUND "
// and shownIwadPath (standard error gets iwadPath itself), "IWAD FILE IS IN
// USE", "IWAD IS NOT A WAD FILE", "NO TEXTURE1 IN IWAD", "READ ERROR ON IWAD
// FILE", "IWAD FILE IS DAMAGED"; and as AddTextureLump for the WAD's own
// lumps.
TextureDefinitions ReadTexturesOverIwad(WadFile& wad,
                                        const WadDirectory& directory,
                                        FileSystem& files,
                                        const std::string& iwadPath,
                                        const std::string& shownIwadPath,
                                        const std::set<std::string>& wanted);

}  // namespace kv

#endif  // KVELLAN6_WAD_IWAD_TEXTURES_H_
