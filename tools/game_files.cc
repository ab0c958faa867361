// SPDX-License-Identifier: GPL-2.0-or-later
#include "game_files.h"

#include <string_view>

#include "base/fault.h"
#include "levels/level_lookup.h"
#include "wad/lump_name.h"
#include "wad/map_names.h"

namespace kv::tools {

// Opens a WAD, with an IWAD beneath it where one is given, and gathers its textures and the raw
// side and line definitions of its levels. The GameTextures constructor does all its reading up
// front, so names() and NumberOf() only consult what it stored. ReadEveryLevel works from an
// OpenWad alone, whose directory is scanned from the file member initialised just before it.
OpenWad::OpenWad(FileSystem& files, const std::string& path)
    : file(WadFile::Open(files, path, FileAccess::kRead, path)),
      directory(ScanDirectory(file)) {}

GameTextures::GameTextures(FileSystem& files, const std::string& wadPath,
                           const std::optional<std::string>& iwadPath) {
  // The entries point into iwad_ and wad_, so each optional is filled before its address is taken.
  // The IWAD goes in first and the WAD after it.
  std::vector<LoadedWad> loaded;
  if (iwadPath) {
    iwad_.emplace(files, *iwadPath);
    loaded.push_back({&iwad_->file, &iwad_->directory});
  }
  wad_.emplace(files, wadPath);
  loaded.push_back({&wad_->file, &wad_->directory});
  lumps_.emplace(std::move(loaded));
  std::optional<std::vector<TextureLayout>> list = ReadTextureLayouts(*lumps_);
  if (!list) throw UserFault("NO TEXTURE1 IN THE WAD OR ITS IWAD");
  list_ = std::move(*list);
  looks_ = ReadTextureLooks(*lumps_, list_);
  // try_emplace keeps the first number of a repeated name: if entries 3 and 7 share one, it maps
  // to 3.
  for (std::size_t i = 0; i < list_.size(); ++i) {
    numbers_.try_emplace(list_[i].name, static_cast<int>(i));
  }
}

std::vector<std::string> GameTextures::names() const {
  std::vector<std::string> names;
  for (const TextureLayout& texture : list_) names.push_back(texture.name);
  return names;
}

int GameTextures::NumberOf(std::string_view field) const {
  const auto found = numbers_.find(TextureNameOf(field));
  return found == numbers_.end() ? -1 : found->second;
}

std::vector<LevelSidedefs> ReadEveryLevel(OpenWad& wad) {
  std::vector<LevelSidedefs> levels;
  for (int number = 1; number <= kLevelsInPlay; ++number) {
    LevelLump level;
    try {
      level = RequireLevel(wad.directory, number);
    } catch (const UserFault&) {
      continue;  // the WAD lacks it
    }
    std::string linedefs;
    // Stopping at the next level marker keeps a level without LINEDEFS from taking a later
    // level's; its string stays empty.
    for (std::size_t i = level.marker + 1;
         i < wad.directory.entries.size() &&
         !IsLevelMarker(wad.directory.entries[i].lumpName());
         ++i) {
      const DirectoryEntry& entry = wad.directory.entries[i];
      if (entry.lumpName() != "LINEDEFS") continue;
      linedefs = wad.file.ReadAt(static_cast<std::uint64_t>(entry.filepos),
                                 static_cast<std::size_t>(entry.size));
      break;
    }
    levels.push_back({LevelName(wad.directory, number),
                      wad.file.ReadAt(static_cast<std::uint64_t>(level.offset),
                                      static_cast<std::size_t>(level.lumpSize)),
                      std::move(linedefs)});
  }
  return levels;
}

bool ParseArguments(int argc, char* argv[], int fileCount,
                    std::optional<std::string>& iwad,
                    std::vector<std::string>& files) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // A second --iwad, or one with no word after it, falls through to the next branch and is
    // refused.
    if (argument == "--iwad" && i + 1 < argc && !iwad) {
      iwad = argv[++i];
    } else if (argument.starts_with("-")) {
      return false;
    } else {
      files.emplace_back(argument);
    }
  }
  // Files are appended, so the caller must pass an empty vector for the count to hold.
  return static_cast<int>(files.size()) == fileCount;
}

}  // namespace kv::tools
