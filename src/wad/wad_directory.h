// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_WAD_WAD_DIRECTORY_H_
#define KVELLAN6_WAD_WAD_DIRECTORY_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wad/wad_file.h"

namespace kv {

inline constexpr std::int64_t kWadHeaderSize = 12;
inline constexpr std::int64_t kDirectoryEntrySize = 16;
inline constexpr std::string_view kSidedefsName{"SIDEDEFS", 8};

// One entry of a WAD's lump directory.
struct DirectoryEntry {
  // The 0-based offset of the lump's first byte, and its length in bytes.
  std::int64_t filepos = 0;
  std::int64_t size = 0;
  // The 8 bytes as stored, NUL padding included.
  std::string name;
  // Its place in the whole directory, from 0: the entries between two kept
  // ones were passed over.
  std::int64_t index = 0;

  // The name as the game reads it: up to its first NUL.
  std::string_view lumpName() const {
    return std::string_view(name).substr(0, name.find('\0'));
  }

  // Whether the lump lies wholly inside a file of length bytes; worked so
  // that no claimed size can overflow it.
  bool LiesInside(std::int64_t length) const {
    return filepos <= length && size <= length - filepos;
  }
};

// A lump as the game finds it by name: where it lies, and its name as the
// engines compare names (LumpNameKey). 16 bytes, as the directory's own
// entry, so that a directory of thousands takes little memory.
struct NamedLump {
  std::uint32_t filepos = 0;
  std::uint32_t size = 0;
  std::uint64_t key = 0;
};

// What the run needs of a WAD's directory, read once.
struct WadDirectory {
  std::int64_t wadLength = 0;
  // Where the directory itself lies: its 0-based offset and size in bytes.
  std::int64_t directoryOffset = 0;
  std::int64_t directorySize = 0;
  // The entries the level code walks, in the order the file stores them,
  // their names as stored: level markers (ExMy, MAPxx), the lumps of a
  // level's map (THINGS to BLOCKMAP, BEHAVIOR, SCRIPTS, GL_ nodes, TEXTMAP
  // to ENDMAP), TEXTURE1 and TEXTURE2.
  std::vector<DirectoryEntry> entries;
  // Every entry that has a name, in the directory's order, for the lumps
  // the game looks up by name (texture lists, patches, palette ...).
  std::vector<NamedLump> lumps;
  // The number of SIDEDEFS entries, one per level the WAD holds.
  std::int64_t levelCount = 0;
};

// The last lump whose name is name, compared as the engines compare names:
// without regard to case, up to the first NUL. Where a name occurs twice
// the game takes the last, which lets a later lump replace an earlier one.
std::optional<NamedLump> FindLastLumpNamed(const WadDirectory& directory,
                                           std::string_view name);

// More level markers, map lumps and texture lists than any game's directory
// keeps, some 4 MB of them.
inline constexpr std::size_t kMaxKeptEntries = 1 << 16;
// More named entries than any game's directory holds, 16 MiB of them: a
// damaged directory may claim the whole file.
inline constexpr std::size_t kMaxNamedLumps = 1 << 20;

// Reads the header and the directory of the WAD, a window at a time. Only
// reads. Throws a UserFault of the file's notAWad text ("NOT A WAD FILE")
// unless the file begins with the kind "IWAD" or "PWAD", a lump count and a
// directory offset whose directory lies wholly after the header and inside
// the file, and of its damaged text ("WAD FILE IS DAMAGED") for a directory
// that would keep more than kMaxKeptEntries or kMaxNamedLumps.
WadDirectory ScanDirectory(WadFile& wad);

}  // namespace kv

#endif  // KVELLAN6_WAD_WAD_DIRECTORY_H_
