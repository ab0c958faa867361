#include "wad/texture_definitions.h"

#include <cstdint>
#include <string_view>

#include "base/ascii.h"
#include "base/fault.h"
#include "wad/little_endian.h"

namespace kv {
namespace {

constexpr std::size_t kNameWidth = 8;

[[noreturn]] void Damaged() { throw UserFault("WAD FILE IS DAMAGED"); }

// The game compares texture names without regard to case and up to the
// first NUL, so that is the form kept.
std::string Normalized(std::string_view stored) {
  std::string name = UpperCaseAscii(stored.substr(0, stored.find('\0')));
  name.resize(kNameWidth, '\0');
  return name;
}

// A texture lump: a count, an offset per texture from the lump's start, and
// at each offset a texture whose first 8 bytes are its name.
void AddNamesOf(WadFile& wad, const DirectoryEntry& lump,
                std::int64_t wadLength, std::set<std::string>& names) {
  if (lump.filepos + lump.size > wadLength) Damaged();
  const std::string bytes = wad.ReadAt(static_cast<std::uint64_t>(lump.filepos),
                                       static_cast<std::size_t>(lump.size));
  if (bytes.size() < 4) Damaged();
  const std::uint64_t count = DecodeLittleEndian32(bytes.substr(0, 4));
  if (count > (bytes.size() - 4) / 4) Damaged();
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t offset =
        DecodeLittleEndian32(bytes.substr(4 + 4 * i, 4));
    if (offset > bytes.size() || bytes.size() - offset < kNameWidth) {
      Damaged();
    }
    names.insert(
        Normalized(std::string_view(bytes).substr(offset, kNameWidth)));
  }
}

}  // namespace

std::optional<std::set<std::string>> ReadDefinedTextures(
    WadFile& wad, const WadDirectory& directory) {
  const DirectoryEntry* texture1 = FindLastEntryNamed(directory, "TEXTURE1");
  if (texture1 == nullptr) return std::nullopt;
  std::set<std::string> names;
  AddNamesOf(wad, *texture1, directory.wadLength, names);
  if (const DirectoryEntry* texture2 =
          FindLastEntryNamed(directory, "TEXTURE2")) {
    AddNamesOf(wad, *texture2, directory.wadLength, names);
  }
  return names;
}

}  // namespace kv
