#include "wad/iwad_textures.h"

#include <optional>
#include <string_view>

#include "base/fault.h"

namespace kv {
namespace {

constexpr std::string_view kIwadNotFoundText = "IWAD NOT FOUND ";

// The WAD code names what it reads "the WAD"; its faults while it reads the
// game's file are told as the IWAD's, so that the user knows which file to
// mend.
UserFault AsIwadFault(const UserFault& fault, const std::string& iwadPath,
                      const std::string& shownIwadPath) {
  const std::string_view text = fault.what();
  if (text.starts_with(kFileNotFoundText)) {
    return UserFault(std::string(kIwadNotFoundText) + shownIwadPath,
                     std::string(kIwadNotFoundText) + iwadPath);
  }
  if (text == kNotAWadText) return UserFault("IWAD IS NOT A WAD FILE");
  if (text == kReadErrorText) return UserFault("READ ERROR ON IWAD FILE");
  if (text == kDamagedText) return UserFault("IWAD FILE IS DAMAGED");
  return fault;
}

}  // namespace

TextureDefinitions ReadTexturesOverIwad(WadFile& wad,
                                        const WadDirectory& directory,
                                        FileSystem& files,
                                        const std::string& iwadPath,
                                        const std::string& shownIwadPath,
                                        const std::set<std::string>& wanted) {
  // Runs one step of reading the IWAD, its faults told as the IWAD's.
  auto onIwad = [&](auto step) {
    try {
      return step();
    } catch (const UserFault& fault) {
      throw AsIwadFault(fault, iwadPath, shownIwadPath);
    }
  };
  WadFile iwad = onIwad([&] {
    return WadFile::Open(files, iwadPath, FileAccess::kRead, shownIwadPath);
  });
  const WadDirectory iwadDirectory =
      onIwad([&] { return ScanDirectory(iwad); });
  if (FindLastEntryNamed(iwadDirectory, "TEXTURE1") == nullptr) {
    throw UserFault("NO TEXTURE1 IN IWAD");
  }

  TextureDefinitions list;
  for (const std::string_view lumpName : {"TEXTURE1", "TEXTURE2"}) {
    if (const DirectoryEntry* own = FindLastEntryNamed(directory, lumpName)) {
      AddTextureLump(wad, *own, directory.wadLength, wanted, list);
    } else if (const DirectoryEntry* game =
                   FindLastEntryNamed(iwadDirectory, lumpName)) {
      onIwad([&] {
        AddTextureLump(iwad, *game, iwadDirectory.wadLength, wanted, list);
      });
    }
  }
  onIwad([&] { iwad.Close(); });
  return list;
}

}  // namespace kv
