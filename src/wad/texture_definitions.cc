#include "wad/texture_definitions.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/ascii.h"
#include "base/fault.h"
#include "wad/little_endian.h"

namespace kv {
namespace {

constexpr std::size_t kNameWidth = 8;

[[noreturn]] void Damaged(const WadFile& wad) {
  throw UserFault(std::string(wad.faultTexts().damaged));
}

// The game compares texture names without regard to case and up to the
// first NUL, so that is the form kept.
std::string Normalized(std::string_view stored) {
  std::string name = UpperCaseAscii(stored.substr(0, stored.find('\0')));
  name.resize(kNameWidth, '\0');
  return name;
}

// A lump's bytes seen through a window of 64 KiB, read again where a read
// falls outside it: a texture list is read in order, its offsets from the
// front and its names mostly one after another.
class LumpWindow {
 public:
  LumpWindow(WadFile& wad, const DirectoryEntry& lump)
      : wad_(wad),
        filepos_(static_cast<std::uint64_t>(lump.filepos)),
        size_(static_cast<std::uint64_t>(lump.size)) {}

  // The n bytes at offset from the lump's start, which lie inside it.
  std::string_view At(std::uint64_t offset, std::size_t n) {
    if (offset < start_ || offset + n > start_ + bytes_.size()) {
      start_ = offset;
      bytes_ = wad_.ReadAt(filepos_ + offset,
                           static_cast<std::size_t>(std::max<std::uint64_t>(
                               n, std::min(kSize, size_ - offset))));
    }
    return std::string_view(bytes_).substr(
        static_cast<std::size_t>(offset - start_), n);
  }

 private:
  static constexpr std::uint64_t kSize = 64 * 1024;

  WadFile& wad_;
  const std::uint64_t filepos_;
  const std::uint64_t size_;
  std::uint64_t start_ = 0;
  std::string bytes_;
};

// A texture's definition begins with its name (bytes 0 to 7), a flag
// (8 to 11), its width (12 and 13) and its height (14 and 15).
constexpr std::size_t kDefinitionHead = 16;
constexpr std::size_t kWidthAt = 12;
constexpr std::size_t kHeightAt = 14;

std::int16_t DecodeLittleEndian16(std::string_view field) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(field[0]) |
                                   static_cast<unsigned char>(field[1]) << 8);
}

}  // namespace

// A texture lump: a count, an offset per texture from the lump's start, and
// at each offset a texture's definition.
void AddTextureLump(WadFile& wad, const DirectoryEntry& lump,
                    std::int64_t wadLength, const std::set<std::string>& wanted,
                    TextureDefinitions& list) {
  if (!lump.LiesInside(wadLength)) Damaged(wad);
  const auto size = static_cast<std::uint64_t>(lump.size);
  if (size < 4) Damaged(wad);
  LumpWindow offsets(wad, lump);
  LumpWindow textures(wad, lump);
  const std::uint64_t count = DecodeLittleEndian32(offsets.At(0, 4));
  if (count > (size - 4) / 4) Damaged(wad);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t offset = DecodeLittleEndian32(offsets.At(4 + 4 * i, 4));
    if (offset > size || size - offset < kDefinitionHead) Damaged(wad);
    const std::string_view head = textures.At(offset, kDefinitionHead);
    std::string name = Normalized(head.substr(0, kNameWidth));
    if (list.firstName.empty()) list.firstName = name;
    if (!wanted.contains(name)) continue;
    list.sizes.try_emplace(
        std::move(name),
        TextureSize{DecodeLittleEndian16(head.substr(kWidthAt, 2)),
                    DecodeLittleEndian16(head.substr(kHeightAt, 2))});
  }
}

std::optional<TextureDefinitions> ReadDefinedTextures(
    WadFile& wad, const WadDirectory& directory,
    const std::set<std::string>& wanted) {
  const DirectoryEntry* texture1 = FindLastEntryNamed(directory, "TEXTURE1");
  if (texture1 == nullptr) return std::nullopt;
  TextureDefinitions list;
  AddTextureLump(wad, *texture1, directory.wadLength, wanted, list);
  if (const DirectoryEntry* texture2 =
          FindLastEntryNamed(directory, "TEXTURE2")) {
    AddTextureLump(wad, *texture2, directory.wadLength, wanted, list);
  }
  return list;
}

}  // namespace kv
