#include "wad/wad_directory.h"

#include "base/fault.h"
#include "wad/little_endian.h"

namespace kv {
namespace {

struct WadHeader {
  std::int64_t lumpCount;
  std::int64_t directoryOffset;
};

[[noreturn]] void NotAWad() { throw UserFault("NOT A WAD FILE"); }

// The original never read the header and walked back from the end of the
// file to PLAYPAL, which finds nothing in most WADs of today; the directory
// is now found where the header says it is, as every WAD reader finds it.
WadHeader ReadHeader(WadFile& wad, std::int64_t wadLength) {
  if (wadLength < kWadHeaderSize) NotAWad();
  const std::string header = wad.ReadAt(0, kWadHeaderSize);
  const std::string_view kind = std::string_view(header).substr(0, 4);
  if (kind != "IWAD" && kind != "PWAD") NotAWad();
  return {DecodeLittleEndian32(std::string_view(header).substr(4, 4)),
          DecodeLittleEndian32(std::string_view(header).substr(8, 4))};
}

// Checked before anything is allocated, so that a damaged count cannot ask
// for more memory than the file itself holds.
void RequireDirectoryInsideFile(const WadHeader& header,
                                std::int64_t wadLength) {
  if (header.directoryOffset < kWadHeaderSize ||
      header.directoryOffset > wadLength ||
      header.lumpCount >
          (wadLength - header.directoryOffset) / kDirectoryEntrySize) {
    NotAWad();
  }
}

DirectoryEntry DecodeEntry(std::string_view bytes) {
  return {DecodeLittleEndian32(bytes.substr(0, 4)),
          DecodeLittleEndian32(bytes.substr(4, 4)),
          std::string(bytes.substr(8, 8))};
}

}  // namespace

WadDirectory ScanDirectory(WadFile& wad) {
  WadDirectory directory;
  directory.wadLength = static_cast<std::int64_t>(wad.size());
  const WadHeader header = ReadHeader(wad, directory.wadLength);
  RequireDirectoryInsideFile(header, directory.wadLength);

  // One read for the whole directory: a WAD of today has thousands of
  // entries.
  const std::string bytes = wad.ReadAt(
      static_cast<std::uint64_t>(header.directoryOffset),
      static_cast<std::size_t>(header.lumpCount * kDirectoryEntrySize));
  directory.entries.reserve(static_cast<std::size_t>(header.lumpCount));
  for (std::size_t at = 0; at < bytes.size(); at += kDirectoryEntrySize) {
    DirectoryEntry entry =
        DecodeEntry(std::string_view(bytes).substr(at, kDirectoryEntrySize));
    if (entry.name == kSidedefsName) ++directory.levelCount;
    directory.entries.push_back(std::move(entry));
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
