// SPDX-License-Identifier: GPL-2.0-or-later
#include "pwad/map_lumps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fault.h"
#include "support/memory_file_system.h"
#include "support/wad_builder.h"
#include "wad/wad_file.h"

namespace kv {
namespace {

using testing::WadBuilder;

// The directory of a WAD built from lumps of the given names, each with
// data of its own, as the run's scan keeps it: the lumps no map or texture
// list needs leave gaps.
WadDirectory DirectoryOf(const WadBuilder& builder) {
  // The file system and the WAD end with this call, so the directory returned has to stand on its
  // own: the tests use its entries after the WAD is closed.
  MemoryFileSystem files;
  files.Add("GAME.WAD", builder.Build());
  WadFile wad = WadFile::Open(files, "GAME.WAD", FileAccess::kRead, "");
  WadDirectory directory = ScanDirectory(wad);
  wad.Close();
  return directory;
}

// The place among the kept entries of the first one named name.
std::size_t PlaceOf(const WadDirectory& directory, std::string_view name) {
  for (std::size_t i = 0; i < directory.entries.size(); ++i) {
    // The place returned counts kept entries only, which is what MapLumps takes. It differs from
    // the entry's index once the scan has passed over an earlier lump.
    if (directory.entries[i].lumpName() == name) return i;
  }
  // This marks the test as failed but does not stop it, so a place still has to be returned.
  ADD_FAILURE() << name << " is not kept";
  return 0;
}

WadDirectory DirectoryOf(const std::vector<std::string>& names) {
  WadBuilder builder;
  for (const std::string& name : names) builder.AddLump(name, name + " data");
  return DirectoryOf(builder);
}

std::vector<std::string> NamesOf(std::span<const DirectoryEntry> entries) {
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : entries) {
    // Copied into strings, so that the result compares by value with a list of expected names.
    names.emplace_back(entry.lumpName());
  }
  return names;
}

// The marker is left out, so each case can put its own in front.
const std::vector<std::string> kDoomMap = {
    "THINGS",   "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
    "SSECTORS", "NODES",    "SECTORS",  "REJECT",   "BLOCKMAP"};

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> joined;
  for (const auto& part : parts)
    joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

TEST(MapLumpsTest, TakesTheMarkerAndEveryMapLumpAfterItInOrder) {
  const std::vector<std::string> hexen =
      Join({{"MAP01"}, kDoomMap, {"BEHAVIOR", "SCRIPTS"}});
  // GL_MAP07 fills the eight bytes of a name exactly, and it is accepted only because the marker
  // here is MAP07.
  const std::vector<std::string> glNodes = Join(
      {{"MAP07"},
       kDoomMap,
       {"GL_MAP07", "GL_VERT", "GL_SEGS", "GL_SSECT", "GL_NODES", "GL_PVS"}});
  struct Case {
    const char* what;
    std::vector<std::string> wad;
    // Given by name, since its place depends on which lumps before it the scan keeps.
    std::string marker;
    std::vector<std::string> map;
  };
  // The ENDOOM and TEXTURE1 cases end the map in different ways. ENDOOM is not kept, so THINGS
  // comes right after BLOCKMAP among the entries and only the index tells: it goes from 10 to 12.
  // TEXTURE1 is kept, with no gap, and ends the map by its name. In both, as in the DEMO1 case, a
  // map lump further on is not picked up again.
  const std::vector<Case> cases = {
      {"a Doom map ended by the next marker",
       Join({{"PLAYPAL", "E1M1"}, kDoomMap, {"E1M2"}, kDoomMap}), "E1M1",
       Join({{"E1M1"}, kDoomMap})},
      {"the last map of the directory", Join({{"E1M1"}, kDoomMap}), "E1M1",
       Join({{"E1M1"}, kDoomMap})},
      {"a Hexen map", Join({hexen, {"MAP02"}}), "MAP01", hexen},
      {"GL nodes after the map", Join({glNodes, {"MAP08"}}), "MAP07", glNodes},
      {"a lump the scan passes over ends it",
       Join({{"E1M1"}, kDoomMap, {"ENDOOM", "THINGS"}}), "E1M1",
       Join({{"E1M1"}, kDoomMap})},
      {"a lump the scan keeps for no map ends it",
       Join({{"E1M1"}, kDoomMap, {"TEXTURE1", "THINGS"}}), "E1M1",
       Join({{"E1M1"}, kDoomMap})},
      {"a lump of no map in the middle",
       {"E1M1", "THINGS", "DEMO1", "SIDEDEFS"},
       "E1M1",
       {"E1M1", "THINGS"}},
      {"another map's GL marker", Join({{"MAP01"}, kDoomMap, {"GL_MAP02"}}),
       "MAP01", Join({{"MAP01"}, kDoomMap})},
      {"names are exact",
       {"MAP01", "THINGS", "things", "SIDEDEFS"},
       "MAP01",
       {"MAP01", "THINGS"}},
      {"a marker alone", {"E1M1", "E1M2"}, "E1M1", {"E1M1"}},
      {"a text map's lumps belong to no map here",
       {"MAP01", "TEXTMAP", "ENDMAP"},
       "MAP01",
       {"MAP01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Held in a variable because MapLumps returns a span into its entries, which must outlive the
    // checks below.
    const WadDirectory directory = DirectoryOf(c.wad);
    const std::size_t marker = PlaceOf(directory, c.marker);
    const auto lumps = MapLumps(directory, marker);
    EXPECT_EQ(NamesOf(lumps), c.map);
    // The entries themselves, not copies: where each lump lies is kept.
    ASSERT_FALSE(lumps.empty());
    EXPECT_EQ(lumps.data(), &directory.entries[marker]);
  }
}

TEST(MapLumpsTest, KeepsTheDataOfAMarker) {
  const WadDirectory directory =
      DirectoryOf(WadBuilder()
                      .AddLump("MAP01", "script in the marker")
                      .AddLevel("MAP02", {}));
  // MAP02 is the next marker, so the span holds MAP01 alone.
  const auto lumps = MapLumps(directory, 0);
  ASSERT_EQ(lumps.size(), 1u);
  // The marker's text is 20 bytes long, and as the first lump it starts right after the WAD's
  // 12-byte header.
  EXPECT_EQ(lumps[0].size, 20);
  EXPECT_EQ(lumps[0].filepos, 12);
}

TEST(MapLumpsTest, AMarkerOutsideTheDirectoryIsAFault) {
  const WadDirectory directory = DirectoryOf({"E1M1", "THINGS"});
  // Two entries have places 0 and 1, so 2 is the first one outside. In an empty directory even 0
  // is.
  EXPECT_THROW(MapLumps(directory, 2), Fault);
  EXPECT_THROW(MapLumps(WadDirectory{}, 0), Fault);
}

}  // namespace
}  // namespace kv
