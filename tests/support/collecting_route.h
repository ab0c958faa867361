// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_SUPPORT_COLLECTING_ROUTE_H_
#define KVELLAN6_TESTS_SUPPORT_COLLECTING_ROUTE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "wad/level_route.h"
#include "wad/sidedefs_lump.h"

namespace kv::testing {

// A route that keeps, in memory, every walked byte it is handed, in the
// order handed, as a PWAD's SIDEDEFS lump would get them, and what it was
// told when.
class CollectingRoute : public LevelRoute {
 public:
  void BeginMap(const LevelLump& level) override {
    calls.push_back("begin " + std::to_string(level.levelNumber));
  }
  void TakeWalked(const SidedefsLump& lump, std::uint64_t from,
                  std::uint64_t end) override {
    calls.push_back("take " + std::to_string(from) + " " + std::to_string(end));
    lump.ReadWalked(from, end,
                    [this](std::string_view bytes) { walked.append(bytes); });
  }
  void FinishMap(const LevelLump& level) override {
    calls.push_back("finish " + std::to_string(level.levelNumber));
  }
  void Finish() override { calls.push_back("finish"); }

  std::string walked;
  std::vector<std::string> calls;
};

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_SUPPORT_COLLECTING_ROUTE_H_
