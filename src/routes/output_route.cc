// SPDX-License-Identifier: GPL-2.0-or-later
#include "routes/output_route.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fault.h"
#include "pwad/lump_copy.h"
#include "pwad/output_path.h"
#include "pwad/pwad_writer.h"
#include "pwad/whole_map.h"
#include "wad/walked_stretch.h"

namespace kv {
namespace {

// Each level's map, by its marker's place in the directory, found once:
// finding them is the check that they stand whole.
using Maps = std::vector<std::pair<std::size_t, WholeMap>>;

Maps FindMaps(const WadDirectory& directory,
              std::span<const LevelLump> levels) {
  Maps maps;
  for (const LevelLump& level : levels) {
    maps.emplace_back(level.marker, FindWholeMap(directory, level));
  }
  return maps;
}

// What the PWAD will hold, known from the directory alone: the origin lump
// and every lump of every map, each map's own copy.
PwadContents ContentsOf(const Maps& maps, const OriginLump& origin) {
  PwadContents contents;
  contents.AddLump(origin.text.size());
  const auto add = [&contents](std::span<const DirectoryEntry> lumps) {
    for (const DirectoryEntry& entry : lumps) {
      contents.AddLump(static_cast<std::uint64_t>(entry.size));
    }
  };
  for (const auto& [marker, map] : maps) {
    add(map.beforeSidedefs);
    add({map.sidedefs, 1});
    add(map.afterSidedefs);
  }
  return contents;
}

// The output's own checks, after every one of the WAD's, but for those of
// making the file. A PWAD too large is refused before its file is created,
// not once 2 GiB of it are written.
void RequireOutputMayBeWritten(FileSystem& files, const OutputPaths& paths,
                               const Maps& maps, const OriginLump& origin) {
  RequireOutputIsNotWad(files, paths.wad, paths.output);
  if (paths.iwad) RequireOutputIsNotIwad(files, *paths.iwad, paths.output);
  RequireOutputIsNoIwad(files, paths.output);
  RequirePwadFits(ContentsOf(maps, origin));
}

// Only once every check has passed is the PWAD begun.
PwadWriter BeginPwad(FileSystem& files, const OutputPaths& paths,
                     const Maps& maps, const OriginLump& origin) {
  RequireOutputMayBeWritten(files, paths, maps, origin);
  return PwadWriter(files, paths.output);
}

class OutputRoute final : public LevelRoute {
 public:
  OutputRoute(FileSystem& files, WadFile& wad, const WadDirectory& directory,
              std::span<const LevelLump> levels, const OutputPaths& paths,
              const OriginLump& origin)
      : wad_(wad),
        directory_(directory),
        maps_(FindMaps(directory, levels)),
        pwad_(BeginPwad(files, paths, maps_, origin)) {
    pwad_.BeginLump(origin.name);
    pwad_.AddToLump(origin.text);
  }

  void BeginMap(const LevelLump& level) override {
    const WholeMap& map = MapOf(level);
    CopyLumps(map.beforeSidedefs);
    pwad_.BeginLump(map.sidedefs->name);
  }

  // Every byte of the lump, changed or not, goes in order into the
  // SIDEDEFS lump that BeginMap began: those the walk left, then any that
  // it went on past without reading, from the WAD.
  void TakeWalked(const WalkedStretch& stretch) override {
    const std::span<const std::uint8_t> walked = stretch.walked;
    pwad_.AddToLump(
        {reinterpret_cast<const char*>(walked.data()), walked.size()});
    if (stretch.size > walked.size()) {
      pwad_.AddToLump(
          wad_.ReadAt(stretch.offset + walked.size(),
                      static_cast<std::size_t>(stretch.size - walked.size())));
    }
  }

  void FinishMap(const LevelLump& level) override {
    CopyLumps(MapOf(level).afterSidedefs);
  }

  void Finish() override { pwad_.Commit(); }

 private:
  const WholeMap& MapOf(const LevelLump& level) const {
    for (const auto& [marker, map] : maps_) {
      if (marker == level.marker) return map;
    }
    throw Fault("a level the output route was not opened for");
  }

  void CopyLumps(std::span<const DirectoryEntry> lumps) {
    for (const DirectoryEntry& entry : lumps) {
      CopyLump(wad_, directory_, entry, pwad_);
    }
  }

  WadFile& wad_;
  const WadDirectory& directory_;
  const Maps maps_;
  PwadWriter pwad_;
};

}  // namespace

void CheckOutputRoute(FileSystem& files, const WadDirectory& directory,
                      std::span<const LevelLump> levels,
                      const OutputPaths& paths, const OriginLump& origin) {
  RequireOutputMayBeWritten(files, paths, FindMaps(directory, levels), origin);
  PwadWriter::RequireCanBegin(files, paths.output);
}

std::unique_ptr<LevelRoute> OpenOutputRoute(FileSystem& files, WadFile& wad,
                                            const WadDirectory& directory,
                                            std::span<const LevelLump> levels,
                                            const OutputPaths& paths,
                                            const OriginLump& origin) {
  return std::make_unique<OutputRoute>(files, wad, directory, levels, paths,
                                       origin);
}

}  // namespace kv
