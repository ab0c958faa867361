// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_SUPPORT_COLLECTING_ROUTE_H_
#define KVELLAN6_TESTS_SUPPORT_COLLECTING_ROUTE_H_

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "routes/level_route.h"
#include "wad/wad_file.h"
#include "wad/walked_stretch.h"

namespace kv::testing {

// A route that keeps, in memory, every walked byte it is handed, in the
// order handed, as a PWAD's walked lumps would get them, and what it was
// told when: "lump 3" for the lump of the directory's entry 3, "take 16
// 262160" for a stretch from offset 16 of the file to offset 262160. The bytes
// a stretch leaves in the file it reads from wad; without one, every stretch
// must hold all of its bytes.
class CollectingRoute : public LevelRoute {
 public:
  explicit CollectingRoute(WadFile* wad = nullptr) : wad_(wad) {}

  void BeginMap(const LevelLump& level) override {
    calls.push_back("begin " + std::to_string(level.levelNumber));
  }
  void BeginLump(const WalkedLump& lump) override {
    calls.push_back("lump " + std::to_string(lump.entry));
  }
  void TakeWalked(const WalkedStretch& stretch) override {
    calls.push_back("take " + std::to_string(stretch.offset) + " " +
                    std::to_string(stretch.offset + stretch.size));
    walked.append(reinterpret_cast<const char*>(stretch.walked.data()),
                  stretch.walked.size());
    if (stretch.size == stretch.walked.size()) return;
    if (wad_ == nullptr) throw std::logic_error("no WAD to read the rest from");
    walked.append(wad_->ReadAt(stretch.offset + stretch.walked.size(),
                               stretch.size - stretch.walked.size()));
  }
  void FinishMap(const LevelLump& level) override {
    calls.push_back("finish " + std::to_string(level.levelNumber));
  }
  void Finish() override { calls.push_back("finish"); }

  std::string walked;
  std::vector<std::string> calls;

 private:
  WadFile* wad_;
};

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_SUPPORT_COLLECTING_ROUTE_H_
