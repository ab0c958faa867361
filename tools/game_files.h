// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TOOLS_GAME_FILES_H_
#define KVELLAN6_TOOLS_GAME_FILES_H_

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/game_lumps.h"
#include "game/texture_layouts.h"
#include "looks/texture_looks.h"
#include "platform/posix_file_system.h"
#include "wad/wad_directory.h"
#include "wad/wad_file.h"

namespace kv::tools {

// A WAD opened for reading with its directory.
struct OpenWad {
  OpenWad(FileSystem& files, const std::string& path);
  WadFile file;
  WadDirectory directory;
};

// A WAD as the game shows it, over its IWAD where one is given: its texture
// list and every texture's look, by texture number.
class GameTextures {
 public:
  GameTextures(FileSystem& files, const std::string& wadPath,
               const std::optional<std::string>& iwadPath);

  OpenWad& wad() { return *wad_; }
  // The directory of the game the WAD is played in: the IWAD's where one is
  // given, else the WAD's own.
  const WadDirectory& gameDirectory() const {
    return iwad_ ? iwad_->directory : wad_->directory;
  }
  const GameLumps& lumps() const { return *lumps_; }
  const std::vector<TextureLayout>& list() const { return list_; }
  const std::vector<TextureLook>& looks() const { return looks_; }
  std::vector<std::string> names() const;

  // The number the game finds for a texture field's name, or -1.
  int NumberOf(std::string_view field) const;

 private:
  std::optional<OpenWad> iwad_;
  std::optional<OpenWad> wad_;
  std::optional<GameLumps> lumps_;
  std::vector<TextureLayout> list_;
  std::vector<TextureLook> looks_;
  std::unordered_map<std::string, int> numbers_;
};

// The SIDEDEFS lump of a level, whole, and its LINEDEFS, which tell which
// side definitions face a solid wall.
struct LevelSidedefs {
  std::string level;
  std::string bytes;
  std::string linedefs;
};

// Every level of the WAD that the tool can choose, in play order.
std::vector<LevelSidedefs> ReadEveryLevel(OpenWad& wad);

// Parses "[--iwad IWAD] FILE..." into the IWAD and the files, exactly
// fileCount of them; false on anything else.
bool ParseArguments(int argc, char* argv[], int fileCount,
                    std::optional<std::string>& iwad,
                    std::vector<std::string>& files);

}  // namespace kv::tools

#endif  // KVELLAN6_TOOLS_GAME_FILES_H_
