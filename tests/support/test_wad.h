// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_SUPPORT_TEST_WAD_H_
#define KVELLAN6_TESTS_SUPPORT_TEST_WAD_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "support/memory_file_system.h"
#include "wad/game_lumps.h"
#include "wad/sidedefs_lump.h"
#include "wad/wad_directory.h"
#include "wad/wad_file.h"

namespace kv::testing {

// What the tests of the WAD code share.

// A WAD's bytes added to files at path, opened for reading and its
// directory scanned, as the game loads it; for the tests of what reads the
// game's lumps. Header-only, so that only tests that link the WAD code use
// it.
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

// Puts name, 8 bytes, over the texture field at offset of the lump's
// window, as the walk writes one.
inline void WriteField(SidedefsLump& lump, std::uint64_t offset,
                       const char* name) {
  lump.WriteWindow([&](SidedefsLump::FieldWriter& writer) {
    writer.WriteFieldIf(true, offset, name);
  });
}

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_SUPPORT_TEST_WAD_H_
