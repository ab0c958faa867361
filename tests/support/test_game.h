// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_SUPPORT_TEST_GAME_H_
#define KVELLAN6_TESTS_SUPPORT_TEST_GAME_H_

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "game/game_lumps.h"
#include "game/texture_layouts.h"
#include "support/memory_file_system.h"
#include "wad/wad_directory.h"
#include "wad/wad_file.h"

namespace kv::testing {

// What the tests of the code that reads the game's lumps share.

// A WAD's bytes added to files at path, opened for reading and its
// directory scanned, as the game loads it; for the tests of what reads the
// game's lumps. Header-only, so that only tests that link the game's code
// use it.
class TestWad {
 public:
  TestWad(MemoryFileSystem& files, const std::string& path, std::string bytes,
          const WadFaultTexts& texts = kWadFaultTexts)
      : file_(Open(files, path, std::move(bytes), texts)),
        directory_(ScanDirectory(file_)) {}

  WadFile& file() { return file_; }
  kv::LoadedWad loaded() { return {&file_, &directory_}; }

 private:
  static WadFile Open(MemoryFileSystem& files, const std::string& path,
                      std::string bytes, const WadFaultTexts& texts) {
    files.Add(path, std::move(bytes));
    return WadFile::Open(files, path, FileAccess::kRead, path, texts);
  }

  WadFile file_;
  WadDirectory directory_;
};

// The lump the game finds by name, as GameLumps::FindEach finds each.
inline std::optional<GameLump> FindLump(const GameLumps& lumps,
                                        std::string_view name) {
  const std::string names[] = {std::string(name)};
  return lumps.FindEach(names)[0];
}

// What a run of the table's names keeps of the texture list that counts:
// texture 0's name, and the size of the first definition of each wanted
// name, read as the run reads them; nothing without a TEXTURE1.
struct TextureSizes {
  std::string firstName;
  std::map<std::string, TextureSize> sizes;
};

inline std::optional<TextureSizes> ReadTextureSizes(
    const GameLumps& lumps, const std::set<std::string>& wanted) {
  TextureSizes list;
  bool first = true;
  const bool found = ForEachTexture(
      lumps, TextureParts::kNameAndSize, [&](TextureLayout&& texture) {
        if (!texture.patches.empty()) {
          throw std::logic_error("patches read for a reading of sizes");
        }
        if (first) list.firstName = texture.name;
        first = false;
        if (wanted.contains(texture.name)) {
          list.sizes.try_emplace(texture.name,
                                 TextureSize{texture.width, texture.height});
        }
      });
  if (!found) return std::nullopt;
  return list;
}

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_SUPPORT_TEST_GAME_H_
