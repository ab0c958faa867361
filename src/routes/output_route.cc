// SPDX-License-Identifier: GPL-2.0-or-later
#include "routes/output_route.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fault.h"
#include "pwad/lump_copy.h"
#include "pwad/output_path.h"

namespace kv {
namespace {

using Maps = OutputRoute::Maps;

Maps RequireWholeMaps(const WadDirectory& directory,
                      std::span<const LevelLump> levels) {
  Maps maps;
  for (const LevelLump& level : levels) {
    maps.emplace_back(level.marker, RequireWholeMap(directory, level));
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
  for (const auto& [marker, map] : maps) add(map.lumps);
  return contents;
}

// The output's own checks, after every one of the WAD's, but for those of
// making the file. A PWAD too large is refused before its file is created,
// not once 2 GiB of it are written.
void RequireOutputMayBeWritten(FileSystem& files, const OutputPaths& paths,
                               const Maps& maps, const OriginLump& origin) {
  RequireOutputIsNotTheWad(files, paths.wad, paths.output);
  if (paths.iwad) RequireOutputIsNotTheIwad(files, *paths.iwad, paths.output);
  RequireOutputIsNotAnIwad(files, paths.output);
  RequirePwadFits(ContentsOf(maps, origin));
}

// Only once every check has passed is the PWAD begun.
PwadWriter BeginPwad(FileSystem& files, const OutputPaths& paths,
                     const Maps& maps, const OriginLump& origin) {
  RequireOutputMayBeWritten(files, paths, maps, origin);
  return PwadWriter(files, paths.output);
}

}  // namespace

// Mended (output-pwad): written out, the WAD is only read: a read-only one
// works, and no run can change it. The original could only rewrite it in
// place.
SummaryWords OutputRoute::Words(const std::string& outputPath) {
  std::string destination = ", written to ";
  destination.append(outputPath);
  std::string written = outputPath;
  written.append(" was written");
  return {"", " rewritten", "changed", destination, false, written};
}

OutputRoute::OutputRoute(FileSystem& files, WadFile& wad,
                         const WadDirectory& directory,
                         std::span<const LevelLump> levels,
                         const OutputPaths& paths, const OriginLump& origin)
    : wad_(wad),
      directory_(directory),
      maps_(RequireWholeMaps(directory, levels)),
      pwad_(BeginPwad(files, paths, maps_, origin)) {
  pwad_.BeginLump(origin.name);
  pwad_.AddToLump(origin.text);
}

void OutputRoute::RequireWouldOpen(FileSystem& files,
                                   const WadDirectory& directory,
                                   std::span<const LevelLump> levels,
                                   const OutputPaths& paths,
                                   const OriginLump& origin) {
  RequireOutputMayBeWritten(files, paths, RequireWholeMaps(directory, levels),
                            origin);
  PwadWriter::RequireCanBegin(files, paths.output);
}

void OutputRoute::BeginMap(const LevelLump& level) {
  map_ = &MapOf(level);
  nextLump_ = 0;
}

// The map's lumps before it, as the WAD holds them, then the walked lump
// begun, which the stretches fill.
void OutputRoute::BeginLump(const WalkedLump& lump) {
  if (map_ == nullptr || lump.entry - map_->marker < nextLump_ ||
      lump.entry - map_->marker >= map_->lumps.size()) {
    throw Fault("a lump outside the map begun, or out of turn");
  }
  const std::size_t at = lump.entry - map_->marker;
  CopyLumps(map_->lumps.subspan(nextLump_, at - nextLump_));
  pwad_.BeginLump(map_->lumps[at].name);
  nextLump_ = at + 1;
}

// Every byte of the lump, changed or not, goes in order into the lump that
// BeginLump began: those the walk left, then any that it went on past
// without reading, from the WAD.
void OutputRoute::TakeWalked(const WalkedStretch& stretch) {
  const std::span<const std::uint8_t> walked = stretch.walked;
  pwad_.AddToLump(
      {reinterpret_cast<const char*>(walked.data()), walked.size()});
  if (stretch.size > walked.size()) {
    pwad_.AddToLump(
        wad_.ReadAt(stretch.offset + walked.size(),
                    static_cast<std::size_t>(stretch.size - walked.size())));
  }
}

void OutputRoute::FinishMap(const LevelLump& level) {
  const WholeMap& map = MapOf(level);
  CopyLumps(map.lumps.subspan(std::min(nextLump_, map.lumps.size())));
  map_ = nullptr;
}

void OutputRoute::Finish() { pwad_.Commit(); }

const WholeMap& OutputRoute::MapOf(const LevelLump& level) const {
  for (const auto& [marker, map] : maps_) {
    if (marker == level.marker) return map;
  }
  throw Fault("a level the output route was not opened for");
}

void OutputRoute::CopyLumps(std::span<const DirectoryEntry> lumps) {
  for (const DirectoryEntry& entry : lumps) {
    CopyLump(wad_, directory_, entry, pwad_);
  }
}

}  // namespace kv
