// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad_builder.h"

#include <stdexcept>

#include "wad/sector_record.h"
#include "wad/sidedef_record.h"

namespace kv::testing {
namespace {

// Low byte first: 0x0102 gives the bytes 02 01. The braces build the string from two characters,
// so a zero byte is kept as data and doesn't end the string.
std::string LittleEndian16(std::uint16_t value) {
  return {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
}

// Starts at the highest byte and shifts each lower one in, so 00 01 00 00 reads as 256. The
// unsigned char cast keeps bytes from 0x80 up from being sign-extended over the rest, and at()
// throws std::out_of_range where fewer than four bytes are left.
std::uint32_t ReadLittleEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
  }
  return value;
}

}  // namespace

// A name of exactly 8 characters leaves no NUL in the field, so readers must stop at the width,
// not at a terminator. Lump names in the directory, PNAMES entries and flat names go through here
// too.
std::string TextureField(std::string_view name) {
  std::string field(name.substr(0, 8));
  field.resize(8, '\0');
  return field;
}

// The cast keeps just the low 8 bits of each shifted value, so 256 becomes 00 01 00 00.
std::string LittleEndian32(std::uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i));
  return bytes;
}

// The record starts at its full size in NULs, and each put replaces as many bytes as it writes.
// The length therefore stays sidedef::kSize, and the fields can be put in any order.
std::string SidedefBytes(const Sidedef& side) {
  std::string record(sidedef::kSize, '\0');
  auto put = [&record](std::size_t at, const std::string& bytes) {
    record.replace(at, bytes.size(), bytes);
  };
  // Going through the unsigned type keeps the two's complement bits: an offset of -1 is stored as
  // FF FF.
  put(sidedef::kXOffset,
      LittleEndian16(static_cast<std::uint16_t>(side.xOffset)));
  put(sidedef::kYOffset,
      LittleEndian16(static_cast<std::uint16_t>(side.yOffset)));
  put(sidedef::kUpperTexture, TextureField(side.upper));
  put(sidedef::kLowerTexture, TextureField(side.lower));
  put(sidedef::kMiddleTexture, TextureField(side.middle));
  put(sidedef::kSector, LittleEndian16(side.sector));
  return record;
}

std::string SidedefsLump(const std::vector<Sidedef>& sidedefs) {
  std::string lump;
  for (const Sidedef& sidedef : sidedefs) lump += SidedefBytes(sidedef);
  return lump;
}

std::string SectorBytes(const Sector& sector) {
  std::string record(sector::kSize, '\0');
  auto put = [&record](std::size_t at, const std::string& bytes) {
    record.replace(at, bytes.size(), bytes);
  };
  // For the signed fields; special is unsigned already and goes to LittleEndian16 directly.
  const auto word = [](std::int16_t value) {
    return LittleEndian16(static_cast<std::uint16_t>(value));
  };
  put(sector::kFloorHeight, word(sector.floorHeight));
  put(sector::kCeilingHeight, word(sector.ceilingHeight));
  put(sector::kFloorFlat, TextureField(sector.floor));
  put(sector::kCeilingFlat, TextureField(sector.ceiling));
  put(sector::kLight, word(sector.light));
  put(sector::kSpecial, LittleEndian16(sector.special));
  put(sector::kTag, word(sector.tag));
  return record;
}

std::string SectorsLump(const std::vector<Sector>& sectors) {
  std::string lump;
  for (const Sector& sector : sectors) lump += SectorBytes(sector);
  return lump;
}

// The width is written as given and not checked against columns, whose count alone sets how many
// offsets follow. The caller keeps the two in step.
std::string PictureLump(std::int16_t width, std::int16_t height,
                        const std::vector<std::vector<Post>>& columns) {
  std::string header = LittleEndian16(static_cast<std::uint16_t>(width)) +
                       LittleEndian16(static_cast<std::uint16_t>(height)) +
                       std::string(4, '\0');
  std::string offsets;
  std::string body;
  // Offsets count from the start of the lump, so the first column begins behind the 8-byte header
  // and the whole offset table: at 16 for two columns.
  const std::size_t first = header.size() + 4 * columns.size();
  for (const std::vector<Post>& column : columns) {
    // Taken before the column's posts are appended, while body still ends where this column
    // starts.
    offsets += LittleEndian32(static_cast<std::uint32_t>(first + body.size()));
    for (const Post& post : column) {
      body += static_cast<char>(post.top);
      // The length is a single byte, so a post can't describe more than 255 pixels. One padding
      // byte stands on each side of the pixels.
      body += static_cast<char>(post.pixels.size());
      body += '\0';
      body.append(post.pixels.begin(), post.pixels.end());
      body += '\0';
    }
    // Read where the next post's top would be, so no post may have 255 as its top. A column
    // without posts is this byte alone.
    body += '\xFF';
  }
  return header + offsets + body;
}

std::string SolidPictureLump(std::int16_t width, std::int16_t height,
                             std::uint8_t index) {
  if (height > 254) throw std::invalid_argument("a post holds 254 rows");
  const std::vector<Post> column{
      {0, std::vector<std::uint8_t>(static_cast<std::size_t>(height), index)}};
  return PictureLump(
      width, height,
      std::vector<std::vector<Post>>(static_cast<std::size_t>(width), column));
}

std::string PatchNamesLump(const std::vector<std::string>& names) {
  std::string lump = LittleEndian32(static_cast<std::uint32_t>(names.size()));
  for (const std::string& name : names) lump += TextureField(name);
  return lump;
}

std::string PaletteLump(
    const std::vector<std::array<std::uint8_t, 3>>& colours) {
  // 256 colours of 3 bytes each. The lump has this size however many colours are given; those past
  // the 256th are dropped.
  std::string lump(768, '\0');
  for (std::size_t i = 0; i < colours.size() && i < 256; ++i) {
    for (std::size_t c = 0; c < 3; ++c) {
      lump[3 * i + c] = static_cast<char>(colours[i][c]);
    }
  }
  return lump;
}

// Lumps keep the order of the calls, and a repeated name adds a second lump instead of replacing
// the first.
WadBuilder& WadBuilder::AddLump(std::string_view name, std::string data) {
  lumps_.push_back({std::string(name), std::move(data)});
  return *this;
}

WadBuilder& WadBuilder::AddLevel(std::string_view marker,
                                 const std::vector<Sidedef>& sidedefs) {
  // The views handed to the lambda may point into temporaries that end with this call, so each
  // lump's data is copied into a string of its own.
  ForEachLevelLump(marker, SidedefsLump(sidedefs),
                   [this](std::string_view name, std::string_view data) {
                     AddLump(name, std::string(data));
                   });
  return *this;
}

WadBuilder& WadBuilder::AddLevel(std::string_view marker,
                                 const std::vector<Sidedef>& sidedefs,
                                 const std::vector<Sector>& sectors) {
  ForEachLevelLump(marker, SidedefsLump(sidedefs), SectorsLump(sectors),
                   [this](std::string_view name, std::string_view data) {
                     AddLump(name, std::string(data));
                   });
  return *this;
}

// The TEXTURE1 layout: a count, an offset per texture, then per texture its
// 8-byte name, flags, width, height, column directory, patch count and
// patches (origin x and y, patch number, two unused fields).
WadBuilder& WadBuilder::AddTextureLump(std::string_view lumpName,
                                       const std::vector<std::string>& names) {
  std::vector<TextureDefinition> textures;
  // Width, height and patches come from TextureDefinition's defaults: 64 by 128, with no patches.
  for (const std::string& name : names) textures.push_back({name});
  return AddTextureDefinitions(lumpName, textures);
}

WadBuilder& WadBuilder::AddTextureDefinitions(
    std::string_view lumpName, const std::vector<TextureDefinition>& textures) {
  const auto count = static_cast<std::uint32_t>(textures.size());
  std::string offsets = LittleEndian32(count);
  std::string definitions;
  for (const TextureDefinition& texture : textures) {
    // Offsets count from the start of the lump, past the count and the offset table. A definition
    // takes 22 bytes plus 10 per patch, so two textures without patches lie at 12 and 34.
    offsets += LittleEndian32(
        static_cast<std::uint32_t>(4 + 4 * count + definitions.size()));
    definitions +=
        TextureField(texture.name) + LittleEndian32(0) +
        LittleEndian16(static_cast<std::uint16_t>(texture.width)) +
        LittleEndian16(static_cast<std::uint16_t>(texture.height)) +
        LittleEndian32(0) +
        LittleEndian16(static_cast<std::uint16_t>(texture.patches.size()));
    for (const PlacedPatch& patch : texture.patches) {
      definitions += LittleEndian16(static_cast<std::uint16_t>(patch.originX)) +
                     LittleEndian16(static_cast<std::uint16_t>(patch.originY)) +
                     LittleEndian16(static_cast<std::uint16_t>(patch.patch)) +
                     std::string(4, '\0');
    }
  }
  return AddLump(lumpName, offsets + definitions);
}

std::string WadBuilder::Build() const {
  // Any other length would shift the count and the directory offset away from bytes 4 and 8, where
  // ReadDirectoryOf looks for them.
  if (kind_.size() != 4) throw std::invalid_argument("WAD kind is 4 bytes");
  std::string body;
  std::string directory;
  // Starts just past the header and grows with each lump, so after the loop it is where the
  // directory begins. One lump of 10 bytes lies at 12 and puts the directory at 22. An empty lump
  // shares its offset with whatever follows it.
  std::uint32_t offset = 12;
  for (const Lump& lump : lumps_) {
    directory += LittleEndian32(offset) +
                 LittleEndian32(static_cast<std::uint32_t>(lump.data.size())) +
                 TextureField(lump.name);
    body += lump.data;
    offset += static_cast<std::uint32_t>(lump.data.size());
  }
  return kind_ + LittleEndian32(static_cast<std::uint32_t>(lumps_.size())) +
         LittleEndian32(offset) + body + directory;
}

// Inverts Build's directory: 16 bytes an entry, with offset, size and name. A header or entry that
// reaches past the end of wad makes at() or substr() throw std::out_of_range.
std::vector<BuiltLump> ReadDirectoryOf(const std::string& wad) {
  const std::uint32_t count = ReadLittleEndian32(wad, 4);
  const std::uint32_t directory = ReadLittleEndian32(wad, 8);
  std::vector<BuiltLump> lumps;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = directory + 16 * std::size_t{i};
    std::string name = wad.substr(entry + 8, 8);
    // For a name of NULs alone the search gives npos, and npos + 1 wraps to 0, so the whole name
    // is erased.
    name.erase(name.find_last_not_of('\0') + 1);
    lumps.push_back({name, ReadLittleEndian32(wad, entry),
                     ReadLittleEndian32(wad, entry + 4)});
  }
  return lumps;
}

namespace {

// Upper case only, with any digits, so E0M0 and MAP00 count as markers too.
bool IsLevelMarker(const std::string& name) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return (name.size() == 4 && name[0] == 'E' && digit(name[1]) &&
          name[2] == 'M' && digit(name[3])) ||
         (name.size() == 5 && name.starts_with("MAP") && digit(name[3]) &&
          digit(name[4]));
}

}  // namespace

void ForEachTextureField(const std::string& wad,
                         const std::function<void(const std::string& level,
                                                  std::size_t at)>& visit) {
  std::string level;
  for (const BuiltLump& lump : ReadDirectoryOf(wad)) {
    // The marker stays in force until the next one, so every SIDEDEFS lump in between is reported
    // under the same level.
    if (IsLevelMarker(lump.name)) level = lump.name;
    if (lump.name != "SIDEDEFS") continue;
    // Visits whole records only: of a 65-byte lump the records at 0 and 30, and not the 5 bytes
    // left over.
    for (std::size_t record = lump.offset;
         record + sidedef::kSize <= lump.offset + lump.size;
         record += sidedef::kSize) {
      for (const std::size_t field :
           {sidedef::kUpperTexture, sidedef::kLowerTexture,
            sidedef::kMiddleTexture}) {
        // The offset counts from the start of the WAD, so a caller can index wad with it directly.
        // The order within a record is upper, lower, middle.
        visit(level, record + field);
      }
    }
  }
}

// Works as ForEachTextureField does, over 26-byte sector records: a 60-byte lump gives two
// records, four visits, floor before ceiling in each.
void ForEachFlatField(const std::string& wad,
                      const std::function<void(const std::string& level,
                                               std::size_t at)>& visit) {
  std::string level;
  for (const BuiltLump& lump : ReadDirectoryOf(wad)) {
    if (IsLevelMarker(lump.name)) level = lump.name;
    if (lump.name != "SECTORS") continue;
    for (std::size_t record = lump.offset;
         record + sector::kSize <= lump.offset + lump.size;
         record += sector::kSize) {
      for (const std::size_t field :
           {sector::kFloorFlat, sector::kCeilingFlat}) {
        visit(level, record + field);
      }
    }
  }
}

}  // namespace kv::testing
