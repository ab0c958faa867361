/*
 * Checks which directory entries MapLumps gives for a marker index: the marker itself and the
 * unbroken run of map lumps behind it. The helpers build a WAD in memory, read its directory back
 * and turn it into a WadDirectory, so offsets and sizes come from real WAD bytes. Expected maps
 * are written as lists of names and compared with the names in the result. Other tests look at the
 * marker's own size and place, and at an index outside the directory.
 */
#include "wad/map_lumps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fault.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::TextureField;
using testing::WadBuilder;

// The directory of a WAD built from lumps of the given names, each with
// data of its own, as ScanDirectory would give it.
WadDirectory DirectoryOf(const WadBuilder& builder) {
  const std::string bytes = builder.Build();
  WadDirectory directory;
  directory.wadLength = static_cast<std::int64_t>(bytes.size());
  // Only offsets, sizes and names are kept; the WAD's bytes go away when this returns.
  for (const auto& lump : testing::ReadDirectoryOf(bytes)) {
    directory.entries.push_back(
        {lump.offset, lump.size, TextureField(lump.name)});
  }
  return directory;
}

WadDirectory DirectoryOf(const std::vector<std::string>& names) {
  WadBuilder builder;
  // The name is part of the data, so even a marker built here has a size above zero.
  for (const std::string& name : names) builder.AddLump(name, name + " data");
  return DirectoryOf(builder);
}

std::vector<std::string> NamesOf(std::span<const DirectoryEntry> entries) {
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : entries) {
    names.emplace_back(entry.lumpName());
  }
  return names;
}

const std::vector<std::string> kDoomMap = {
    "THINGS",   "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
    "SSECTORS", "NODES",    "SECTORS",  "REJECT",   "BLOCKMAP"};

// Puts the lists end to end in the order given, so a case can set single names beside kDoomMap.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> joined;
  for (const auto& part : parts)
    joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

TEST(MapLumpsTest, TakesTheMarkerAndEveryMapLumpAfterItInOrder) {
  const std::vector<std::string> hexen =
      Join({{"MAP01"}, kDoomMap, {"BEHAVIOR", "SCRIPTS"}});
  const std::vector<std::string> glNodes = Join(
      {{"MAP07"},
       kDoomMap,
       {"GL_MAP07", "GL_VERT", "GL_SEGS", "GL_SSECT", "GL_NODES", "GL_PVS"}});
  struct Case {
    const char* what;
    std::vector<std::string> wad;
    // The marker's index in wad, counted from 0: with PLAYPAL first, E1M1 is at 1.
    std::size_t marker;
    std::vector<std::string> map;
  };
  // The run stops at the first name that does not belong, and nothing behind it is picked up
  // again: after DEMO1 the SIDEDEFS is left out, and a lower-case "things" ends the map just as
  // well.
  const std::vector<Case> cases = {
      {"a Doom map ended by the next marker",
       Join({{"PLAYPAL", "E1M1"}, kDoomMap, {"E1M2"}, kDoomMap}), 1,
       Join({{"E1M1"}, kDoomMap})},
      {"the last map of the directory", Join({{"E1M1"}, kDoomMap}), 0,
       Join({{"E1M1"}, kDoomMap})},
      {"a Hexen map", Join({hexen, {"MAP02"}}), 0, hexen},
      {"GL nodes after the map", Join({glNodes, {"MAP08"}}), 0, glNodes},
      {"a lump of no map ends it",
       Join({{"E1M1"}, kDoomMap, {"ENDOOM", "THINGS"}}), 0,
       Join({{"E1M1"}, kDoomMap})},
      {"a lump of no map in the middle",
       {"E1M1", "THINGS", "DEMO1", "SIDEDEFS"},
       0,
       {"E1M1", "THINGS"}},
      {"another map's GL marker", Join({{"MAP01"}, kDoomMap, {"GL_MAP02"}}), 0,
       Join({{"MAP01"}, kDoomMap})},
      {"names are exact",
       {"MAP01", "THINGS", "things", "SIDEDEFS"},
       0,
       {"MAP01", "THINGS"}},
      {"a marker alone", {"E1M1", "E1M2"}, 0, {"E1M1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // It must outlive lumps, which points into its entries.
    const WadDirectory directory = DirectoryOf(c.wad);
    const auto lumps = MapLumps(directory, c.marker);
    EXPECT_EQ(NamesOf(lumps), c.map);
    // The entries themselves, not copies: where each lump lies is kept.
    ASSERT_FALSE(lumps.empty());
    EXPECT_EQ(lumps.data(), &directory.entries[c.marker]);
  }
}

TEST(MapLumpsTest, KeepsTheDataOfAMarker) {
  const WadDirectory directory =
      DirectoryOf(WadBuilder()
                      .AddLump("MAP01", "script in the marker")
                      .AddLevel("MAP02", {}));
  const auto lumps = MapLumps(directory, 0);
  // MAP02 ends the run at once, leaving the marker alone; the assertion stops the test before
  // lumps[0] is read from an empty result.
  ASSERT_EQ(lumps.size(), 1u);
  EXPECT_EQ(lumps[0].size, 20);
  // The first lump's data lies right behind the 12-byte WAD header, and its text is 20 bytes long.
  EXPECT_EQ(lumps[0].filepos, 12);
}

TEST(MapLumpsTest, AMarkerOutsideTheDirectoryIsAFault) {
  const WadDirectory directory = DirectoryOf({"E1M1", "THINGS"});
  // Two entries have indexes 0 and 1, so 2 is the first one outside; in an empty directory 0
  // already is.
  EXPECT_THROW(MapLumps(directory, 2), Fault);
  EXPECT_THROW(MapLumps(WadDirectory{}, 0), Fault);
}

}  // namespace
}  // namespace kv
