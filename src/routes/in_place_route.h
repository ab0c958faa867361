// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_ROUTES_IN_PLACE_ROUTE_H_
#define KVELLAN6_ROUTES_IN_PLACE_ROUTE_H_

#include <cstddef>

#include "routes/level_route.h"
#include "routes/summary_words.h"
#include "wad/file_system.h"
#include "wad/wad_file.h"
#include "wad/walked_stretch.h"

namespace kv {

// Rewrites the chosen levels in the WAD itself. The fields written in a
// stretch reach the file before the walk reads on, so that a level that
// shares side definitions with an earlier one reads what it wrote: in one
// write, the file's bytes between them with them, but where a hole of a
// sparse file lies among them, which is written over by no byte. Only those
// fields ever change: the file keeps its length and every other byte.
class InPlaceRoute final : public LevelRoute {
 public:
  // It writes the WAD: opened to be read and written, and held alone.
  static constexpr FileAccess kWadAccess = FileAccess::kReadWrite;
  // "32 levels rewritten, ... changed"; what it wrote stays where a fault
  // stops it.
  static SummaryWords Words();

  explicit InPlaceRoute(WadFile& wad) : wad_(wad) {}

  void BeginMap(const LevelLump&) override {}
  void BeginLump(const WalkedLump&) override {}
  // A write cut short puts the old name back into the field the cut fell
  // in, so that every field holds a whole name, and throws
  // PartlyTakenFault("WRITE ERROR ON WAD FILE") saying how many fields
  // stand written, with the system's reason nested in it.
  void TakeWalked(const WalkedStretch& stretch) override;
  void FinishMap(const LevelLump&) override {}
  void Finish() override {}

 private:
  void WriteAroundHoles(const WalkedStretch& stretch);
  bool IsStored(const WalkedStretch& stretch, std::size_t first,
                std::size_t last);
  // Writes the written fields from first to before end, and the bytes
  // between them.
  void WriteFields(const WalkedStretch& stretch, std::size_t first,
                   std::size_t end);
  std::size_t PutBackCutField(const WalkedStretch& stretch, std::size_t cut);

  WadFile& wad_;
};

}  // namespace kv

#endif  // KVELLAN6_ROUTES_IN_PLACE_ROUTE_H_
