// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_GAME_GAME_LUMPS_H_
#define KVELLAN6_GAME_GAME_LUMPS_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wad/wad_directory.h"
#include "wad/wad_file.h"

namespace kv {

// A WAD the game loads, open for reading, with its directory.
struct LoadedWad {
  WadFile* file;
  const WadDirectory* directory;
};

// A lump the game finds by its name: the file it lies in, whose fault texts
// name the file to mend, and where it lies there. Only that is kept, as a
// texture list may ask for the lumps of 32768 patches.
struct GameLump {
  WadFile* file = nullptr;
  // The 0-based offset of its first byte, and its length in bytes.
  std::int64_t filepos = 0;
  std::int64_t size = 0;

  // Whether it lies wholly inside its file; worked so that no claimed size
  // can overflow it.
  bool LiesInsideItsFile() const {
    const auto length = static_cast<std::int64_t>(file->size());
    return filepos <= length && size <= length - filepos;
  }
};

// The lumps the game sees when it loads WADs one after another, its IWAD
// first: a name stands for the last lump of that name in the last file that
// holds one, so that the WAD's lumps win over the game's.
class GameLumps {
 public:
  // The files in load order; they must outlive this.
  explicit GameLumps(std::vector<LoadedWad> files) : files_(std::move(files)) {}

  // The lump each name stands for, in the order of names, nothing for a
  // name no file holds. Names compare as the engines compare them: without
  // regard to case, up to the first NUL. Asked of the directories in
  // memory, each read once.
  std::vector<std::optional<GameLump>> FindEach(
      std::span<const std::string> names) const;

  // The files in load order, for a reading that walks their directories
  // whole, as the flats' does.
  const std::vector<LoadedWad>& files() const { return files_; }

 private:
  std::vector<LoadedWad> files_;
};

}  // namespace kv

#endif  // KVELLAN6_GAME_GAME_LUMPS_H_
