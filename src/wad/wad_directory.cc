// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/wad_directory.h"

#include <algorithm>

#include "base/fault.h"
#include "wad/little_endian.h"
#include "wad/lump_name.h"
#include "wad/map_names.h"

namespace kv {
namespace {

struct WadHeader {
  std::int64_t lumpCount;
  std::int64_t directoryOffset;
};

// The screen has no room for the path; standard error names the file, as
// for a file not found.
[[noreturn]] void NotAWad(const WadFile& wad) {
  const std::string text(wad.faultTexts().notAWad);
  throw UserFault(text, text + ": " + wad.path());
}

[[noreturn]] void Damaged(const WadFile& wad) {
  throw UserFault(std::string(wad.faultTexts().damaged));
}

// Mended (header-directory): the original never read the header and walked
// back from the end of the file to PLAYPAL, which finds nothing in most
// WADs of today; the directory is found where the header says it is, as
// every WAD reader finds it.
WadHeader ReadHeader(WadFile& wad, std::int64_t wadLength) {
  if (wadLength < kWadHeaderSize) NotAWad(wad);
  const std::string header = wad.ReadAt(0, kWadHeaderSize);
  const std::string_view kind = std::string_view(header).substr(0, 4);
  if (kind != "IWAD" && kind != "PWAD") NotAWad(wad);
  return {DecodeLittleEndian32(std::string_view(header).substr(4, 4)),
          DecodeLittleEndian32(std::string_view(header).substr(8, 4))};
}

// Checked before anything is read, so that a damaged count cannot send the
// scan past the file.
void RequireDirectoryInsideFile(const WadFile& wad, const WadHeader& header,
                                std::int64_t wadLength) {
  if (header.directoryOffset < kWadHeaderSize ||
      header.directoryOffset > wadLength ||
      header.lumpCount >
          (wadLength - header.directoryOffset) / kDirectoryEntrySize) {
    NotAWad(wad);
  }
}

// A directory is read this many entries at a time.
constexpr std::int64_t kEntriesPerWindow = 4096;

// Level markers, the lumps of a level's map, and the texture lists, each
// name as NameWord reads it: thousands of entries are sorted by a few
// compares of a word each.
bool IsKept(std::uint64_t word) {
  constexpr std::uint64_t kGlPrefix = NameWord("GL_");
  constexpr std::uint64_t kLists[] = {NameWord("TEXTMAP"), NameWord("ENDMAP"),
                                      NameWord("TEXTURE1"),
                                      NameWord("TEXTURE2")};
  return IsLevelMarkerWord(word) || IsMapLumpWord(word) ||
         std::find(std::begin(kLists), std::end(kLists), word) !=
             std::end(kLists) ||
         (word & 0xFFFFFF) == kGlPrefix;
}

// An entry's 32-bit number, least significant byte first.
std::int64_t Field32(const char* bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[i]);
  }
  return value;
}

}  // namespace

WadDirectory ScanDirectory(WadFile& wad) {
  WadDirectory directory;
  directory.wadLength = static_cast<std::int64_t>(wad.size());
  const WadHeader header = ReadHeader(wad, directory.wadLength);
  RequireDirectoryInsideFile(wad, header, directory.wadLength);
  directory.directoryOffset = header.directoryOffset;
  directory.directorySize = header.lumpCount * kDirectoryEntrySize;

  // In windows of thousands of entries: a WAD of today has thousands, and a
  // damaged one may claim a directory of gigabytes.
  for (std::int64_t first = 0; first < header.lumpCount;
       first += kEntriesPerWindow) {
    const std::int64_t count =
        std::min(kEntriesPerWindow, header.lumpCount - first);
    const std::string window =
        wad.ReadAt(static_cast<std::uint64_t>(header.directoryOffset +
                                              first * kDirectoryEntrySize),
                   static_cast<std::size_t>(count * kDirectoryEntrySize));
    for (std::int64_t i = 0; i < count; ++i) {
      const char* const bytes =
          window.data() + static_cast<std::size_t>(i * kDirectoryEntrySize);
      const std::string_view stored(bytes + 8, 8);
      // Levels are counted as the original counted them: by their SIDEDEFS
      // entries, the 8 bytes compared exactly.
      constexpr std::uint64_t kSidedefs = NameWord(kSidedefsName);
      const std::uint64_t word = NameWord(stored);
      directory.levelCount += word == kSidedefs;
      if (const std::uint64_t key = UpperCaseWord(word); key != 0) {
        if (directory.lumps.size() == kMaxNamedLumps) Damaged(wad);
        directory.lumps.push_back(
            {static_cast<std::uint32_t>(Field32(bytes)),
             static_cast<std::uint32_t>(Field32(bytes + 4)), key});
      }
      if (!IsKept(word)) continue;
      if (directory.entries.size() == kMaxKeptEntries) Damaged(wad);
      directory.entries.push_back(
          {Field32(bytes), Field32(bytes + 4), std::string(stored), first + i});
    }
  }
  return directory;
}

// As the engines look a name up: the directory backwards, so that a later
// lump replaces an earlier one.
std::optional<NamedLump> FindLastLumpNamed(const WadDirectory& directory,
                                           std::string_view name) {
  const std::uint64_t key = LumpNameKey(name);
  if (key == 0) return std::nullopt;
  for (auto lump = directory.lumps.rbegin(); lump != directory.lumps.rend();
       ++lump) {
    if (lump->key == key) return *lump;
  }
  return std::nullopt;
}

}  // namespace kv
