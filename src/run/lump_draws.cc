// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/lump_draws.h"

#include <optional>
#include <stdexcept>

#include "flats/flat_drawer.h"
#include "lookup/name_lookup.h"
#include "textures/stepping_clock.h"
#include "textures/substitution_table.h"
#include "wad/record_window.h"
#include "wad/walked_stretch.h"
#include "walk/sector_walk.h"
#include "walk/sidedef_walk.h"

namespace kv {

namespace {

// The walks tell the progress display where they have come to.
class ProgressListener : public StepListener {
 public:
  explicit ProgressListener(ProgressDisplay& display) : display_(display) {}
  std::uint64_t StepAt(std::uint64_t offset) override {
    return display_.StepAt(offset);
  }

 private:
  ProgressDisplay& display_;
};

std::size_t IndexOf(MapLumpKind kind) { return static_cast<std::size_t>(kind); }

// Walks lump, in the level of levelNumber, through window with a Walk of
// its kind that asks lookup, the progress display following, each stretch
// handed to the route as the walk leaves it; returns the fields looked up.
template <typename Walk>
std::uint64_t WalkLump(const WalkedLump& lump, int levelNumber,
                       RecordWindow& window, const NameLookup& lookup,
                       ProgressDisplay& progress, StepListener& listener,
                       LevelRoute& route) {
  const auto size = static_cast<std::uint64_t>(lump.size);
  window.Start(static_cast<std::uint64_t>(lump.offset), size);
  progress.BeginLevel(levelNumber, size);
  Walk walk(window, lookup, listener);
  while (const std::optional<WalkedStretch> stretch = walk.WalkOn()) {
    route.TakeWalked(*stretch);
  }
  return walk.lookedUp();
}

// The walls: a freshly drawn substitution table a level, its lookup
// walked over each SIDEDEFS.
class WallDraw : public LumpDraw {
 public:
  WallDraw(const LumpDraws::Sources& sources, const DrawRule& rule,
           const TextureGroupSet& kept, ProgressDisplay& progress,
           RunAccount& account)
      : sidedefs_(sources.wad, SidedefWalk::kBytesPerField),
        clock_(sources.seed),
        table_(sources.sourceNames, sources.wallRandomSource, clock_,
               rule.joining(), rule),
        lookup_(table_.sourceNames()),
        kept_(kept),
        progress_(progress),
        listener_(progress),
        account_(account) {}

  void DrawLevel() override {
    table_.BuildSubstitutionTable();
    table_.ShowTo(lookup_, kept_);
  }

  void Walk(const WalkedLump& lump, int levelNumber,
            LevelRoute& route) override {
    account_.LookedAt(WalkLump<SidedefWalk>(
        lump, levelNumber, sidedefs_, lookup_, progress_, listener_, route));
  }

 private:
  RecordWindow sidedefs_;
  SteppingClock clock_;
  SubstitutionTable table_;
  NameLookup lookup_;
  const TextureGroupSet& kept_;
  ProgressDisplay& progress_;
  ProgressListener listener_;
  RunAccount& account_;
};

// The floors and ceilings: freshly drawn flats a level, their lookup
// walked over each SECTORS, from a random source and a clock of their own.
class FlatDraw : public LumpDraw {
 public:
  FlatDraw(const LumpDraws::Sources& sources, const FlatRule& rule,
           const FlatGroupSet& kept, ProgressDisplay& progress,
           RunAccount& account)
      : sectors_(sources.wad, SectorWalk::kBytesPerField),
        clock_(sources.seed),
        drawer_(rule, sources.flatRandomSource, clock_),
        lookup_(rule.names()),
        kept_(kept),
        progress_(progress),
        listener_(progress),
        account_(account) {}

  void DrawLevel() override {
    drawer_.DrawLevel();
    drawer_.ShowTo(lookup_, kept_);
  }

  void Walk(const WalkedLump& lump, int levelNumber,
            LevelRoute& route) override {
    account_.LookedAtFlats(WalkLump<SectorWalk>(
        lump, levelNumber, sectors_, lookup_, progress_, listener_, route));
  }

 private:
  RecordWindow sectors_;
  SteppingClock clock_;
  FlatDrawer drawer_;
  NameLookup lookup_;
  const FlatGroupSet& kept_;
  ProgressDisplay& progress_;
  ProgressListener listener_;
  RunAccount& account_;
};

}  // namespace

LumpDraws::LumpDraws(const Sources& sources, const GameDrawRules& rules,
                     const KeptGroups& kept, ProgressDisplay& progress,
                     RunAccount& account) {
  draws_[IndexOf(MapLumpKind::kSidedefs)] = std::make_unique<WallDraw>(
      sources, rules.walls, kept.walls, progress, account);
  if (rules.flats) {
    draws_[IndexOf(MapLumpKind::kSectors)] = std::make_unique<FlatDraw>(
        sources, *rules.flats, kept.flats, progress, account);
  }
}

LumpDraws::~LumpDraws() = default;

void LumpDraws::DrawLevel() {
  for (const std::unique_ptr<LumpDraw>& draw : draws_) {
    if (draw) draw->DrawLevel();
  }
}

LumpDraw& LumpDraws::For(const WalkedLump& lump) {
  const std::unique_ptr<LumpDraw>& draw = draws_[IndexOf(lump.kind)];
  if (!draw) throw std::logic_error("a level's walk took a lump not drawn");
  return *draw;
}

}  // namespace kv
