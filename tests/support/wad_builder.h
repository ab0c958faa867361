// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_SUPPORT_WAD_BUILDER_H_
#define KVELLAN6_TESTS_SUPPORT_WAD_BUILDER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::testing {

// One side definition as a level's SIDEDEFS lump stores it (30 bytes).
struct Sidedef {
  std::int16_t xOffset = 0;
  std::int16_t yOffset = 0;
  std::string upper = "-";
  std::string lower = "-";
  std::string middle = "-";
  std::uint16_t sector = 0;
};

// One sector as a level's SECTORS lump stores it (26 bytes).
struct Sector {
  std::int16_t floorHeight = 0;
  std::int16_t ceilingHeight = 128;
  std::string floor = "FLOOR4_8";
  std::string ceiling = "CEIL5_2";
  std::int16_t light = 160;
  std::uint16_t special = 0;
  std::int16_t tag = 0;
};

// A patch as a texture places it: its origin and its number in PNAMES.
struct PlacedPatch {
  std::int16_t originX = 0;
  std::int16_t originY = 0;
  std::int16_t patch = 0;
};

// A texture as a TEXTURE1 lump defines it.
struct TextureDefinition {
  std::string name;
  std::int16_t width = 64;
  std::int16_t height = 128;
  std::vector<PlacedPatch> patches = {};
};

// A run of pixels of a picture's column, down from a top row.
struct Post {
  std::uint8_t top = 0;
  std::vector<std::uint8_t> pixels;
};

// A picture lump in the game's format: the header, an offset per column,
// then each column's posts and its end mark. Columns are stored one after
// another; the offsets may instead be given, to point anywhere.
std::string PictureLump(std::int16_t width, std::int16_t height,
                        const std::vector<std::vector<Post>>& columns);
// One colour of one palette index over a whole picture, in one post a
// column; so at most 254 rows.
std::string SolidPictureLump(std::int16_t width, std::int16_t height,
                             std::uint8_t index);
// A PNAMES lump of the given names.
std::string PatchNamesLump(const std::vector<std::string>& names);
// A PLAYPAL lump of one palette: the given colours (r, g, b) from index 0,
// black after them.
std::string PaletteLump(
    const std::vector<std::array<std::uint8_t, 3>>& colours);

// A texture name as an 8-byte field: NUL-filled, or cut at 8.
std::string TextureField(std::string_view name);
std::string SidedefBytes(const Sidedef& sidedef);
std::string SidedefsLump(const std::vector<Sidedef>& sidedefs);
std::string SectorBytes(const Sector& sector);
std::string SectorsLump(const std::vector<Sector>& sectors);
std::string LittleEndian32(std::uint32_t value);

// Hands add(name, data), in the game's order, each lump of a level as the
// builder lays it out: the marker, then THINGS to BLOCKMAP, small and
// empty but for the given SIDEDEFS and SECTORS bytes. For writers that
// stream a WAD too large to build in memory.
template <typename AddLump>
void ForEachLevelLump(std::string_view marker, std::string_view sidedefs,
                      std::string_view sectors, AddLump add) {
  add(marker, std::string_view());
  add("THINGS", std::string(10, '\0'));
  add("LINEDEFS", std::string(14, '\0'));
  add("SIDEDEFS", sidedefs);
  add("VERTEXES", std::string(8, '\0'));
  add("SEGS", std::string_view());
  add("SSECTORS", std::string_view());
  add("NODES", std::string_view());
  add("SECTORS", sectors);
  add("REJECT", std::string_view());
  add("BLOCKMAP", std::string_view());
}

// The same with one sector of NULs, whose names are no flat's.
template <typename AddLump>
void ForEachLevelLump(std::string_view marker, std::string_view sidedefs,
                      AddLump add) {
  ForEachLevelLump(marker, sidedefs, std::string(26, '\0'), add);
}

// Builds WAD files byte by byte: the 12-byte header, the lumps in the order
// added, then the directory, as the game's own WADs are laid out.
class WadBuilder {
 public:
  explicit WadBuilder(std::string kind = "IWAD") : kind_(std::move(kind)) {}

  WadBuilder& AddLump(std::string_view name, std::string data);
  // A level as the game stores it: the marker (E1M1, MAP01, ...) and its
  // lumps, with the given side definitions in its SIDEDEFS.
  WadBuilder& AddLevel(std::string_view marker,
                       const std::vector<Sidedef>& sidedefs);
  // And with the given sectors in its SECTORS.
  WadBuilder& AddLevel(std::string_view marker,
                       const std::vector<Sidedef>& sidedefs,
                       const std::vector<Sector>& sectors);
  // A TEXTURE1 lump that defines the given names (no patches needed here).
  WadBuilder& AddTextureLump(std::string_view lumpName,
                             const std::vector<std::string>& names);
  // One whose textures have the given sizes.
  WadBuilder& AddTextureDefinitions(
      std::string_view lumpName,
      const std::vector<TextureDefinition>& textures);

  std::string Build() const;

 private:
  struct Lump {
    std::string name;
    std::string data;
  };
  std::string kind_;
  std::vector<Lump> lumps_;
};

// Where in a built WAD each lump's data starts, by directory order.
struct BuiltLump {
  std::string name;
  std::uint32_t offset;
  std::uint32_t size;
};
std::vector<BuiltLump> ReadDirectoryOf(const std::string& wad);

// Calls visit with the marker of the level (E1M1, MAP01: the last before the
// lump, or nothing before the first) and the offset of every texture field
// of every SIDEDEFS lump of a WAD, in the order of the file.
void ForEachTextureField(
    const std::string& wad,
    const std::function<void(const std::string& level, std::size_t at)>& visit);

// And of every floor and ceiling field of every SECTORS lump.
void ForEachFlatField(
    const std::string& wad,
    const std::function<void(const std::string& level, std::size_t at)>& visit);

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_SUPPORT_WAD_BUILDER_H_
