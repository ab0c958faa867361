// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/wad_directory.h"

#include <algorithm>

#include "base/fault.h"
#include "wad/little_endian.h"

namespace kv {
namespace {

struct WadHeader {
  std::int64_t lumpCount;
  std::int64_t directoryOffset;
};

[[noreturn]] void NotAWad(const WadFile& wad) {
  throw UserFault(std::string(wad.faultTexts().notAWad));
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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Level markers, the lumps of a level's map, and the texture lists.
bool IsKept(std::string_view name) {
  static constexpr std::string_view kKeptNames[] = {
      "THINGS",  "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",     "SSECTORS",
      "NODES",   "SECTORS",  "REJECT",   "BLOCKMAP", "BEHAVIOR", "SCRIPTS",
      "TEXTMAP", "ENDMAP",   "TEXTURE1", "TEXTURE2"};
  for (std::string_view kept : kKeptNames) {
    if (name == kept) return true;
  }
  const bool episodeMarker = name.size() == 4 && name[0] == 'E' &&
                             IsDigit(name[1]) && name[2] == 'M' &&
                             IsDigit(name[3]);
  const bool mapMarker = name.size() == 5 && name.substr(0, 3) == "MAP" &&
                         IsDigit(name[3]) && IsDigit(name[4]);
  return episodeMarker || mapMarker || name.substr(0, 3) == "GL_";
}

DirectoryEntry DecodeEntry(std::string_view bytes, std::int64_t index) {
  return {DecodeLittleEndian32(bytes.substr(0, 4)),
          DecodeLittleEndian32(bytes.substr(4, 4)),
          std::string(bytes.substr(8, 8)), index};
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
      DirectoryEntry entry =
          DecodeEntry(std::string_view(window).substr(
                          static_cast<std::size_t>(i * kDirectoryEntrySize),
                          kDirectoryEntrySize),
                      first + i);
      if (entry.name == kSidedefsName) ++directory.levelCount;
      if (!IsKept(entry.lumpName())) continue;
      if (directory.entries.size() == kMaxKeptEntries) {
        throw UserFault(std::string(wad.faultTexts().damaged));
      }
      directory.entries.push_back(std::move(entry));
    }
  }
  return directory;
}

const DirectoryEntry* FindLastEntryNamed(const WadDirectory& directory,
                                         std::string_view name) {
  for (auto entry = directory.entries.rbegin();
       entry != directory.entries.rend(); ++entry) {
    if (entry->lumpName() == name) return &*entry;
  }
  return nullptr;
}

}  // namespace kv
