// SPDX-License-Identifier: GPL-2.0-or-later
#include "routes/counting_route.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace kv {

// What a CountingRoute keeps of the fields a walk wrote into a stretch: how
// many changed, and for a report which name changed into which.
class FieldCounter {
 public:
  virtual ~FieldCounter() = default;
  // Counts taken, fields written into walked, and returns how many of them
  // changed.
  virtual std::uint64_t Count(std::span<const WrittenField> taken,
                              const std::uint8_t* walked) = 0;
  // Every pair of two different names counted since the last call, ordered
  // by the bytes of the name found, then of its substitute; none where only
  // the fields are counted. The counts start again from none.
  virtual std::vector<NameChange> Take() = 0;
};

namespace {

// How many fields changed, and no more.
class ChangedFields final : public FieldCounter {
 public:
  std::uint64_t Count(std::span<const WrittenField> taken,
                      const std::uint8_t* walked) override {
    std::uint64_t changed = 0;
    for (const WrittenField& field : taken) {
      changed += std::memcmp(field.old.data(), walked + field.at,
                             kTextureNameWidth) != 0;
    }
    return changed;
  }
  std::vector<NameChange> Take() override { return {}; }
};

// The count of each pair of the bytes a written field held and those it
// holds. A name written as itself is counted too, and left out when the
// counts are taken: one branch less for every field.
class NamePairs final : public FieldCounter {
 public:
  std::uint64_t Count(std::span<const WrittenField> taken,
                      const std::uint8_t* walked) override {
    std::uint64_t changed = 0;
    for (const WrittenField& field : taken) {
      std::uint64_t found;
      std::uint64_t substitute;
      std::memcpy(&found, field.old.data(), kTextureNameWidth);
      std::memcpy(&substitute, walked + field.at, kTextureNameWidth);
      ++counts_[{found, substitute}];
      changed += found != substitute;
    }
    return changed;
  }

  std::vector<NameChange> Take() override {
    std::vector<NameChange> changes;
    changes.reserve(counts_.size());
    for (const auto& [pair, fields] : counts_) {
      if (pair.first == pair.second) continue;
      NameChange& change = changes.emplace_back();
      std::memcpy(change.found.data(), &pair.first, kTextureNameWidth);
      std::memcpy(change.substitute.data(), &pair.second, kTextureNameWidth);
      change.fields = fields;
    }
    std::sort(changes.begin(), changes.end(),
              [](const NameChange& a, const NameChange& b) {
                return std::tie(a.found, a.substitute) <
                       std::tie(b.found, b.substitute);
              });
    counts_.clear();
    return changes;
  }

 private:
  using Pair = std::pair<std::uint64_t, std::uint64_t>;
  // The names are words of letters, whose low bits vary little: mixed by a
  // multiply, as the standard library's hash of a word would not.
  struct PairHash {
    std::size_t operator()(const Pair& pair) const {
      return static_cast<std::size_t>(
          ((pair.first * 0x9e3779b97f4a7c15u) ^ pair.second) *
              0xbf58476d1ce4e5b9u >>
          32);
    }
  };
  std::unordered_map<Pair, std::uint64_t, PairHash> counts_;
};

std::unique_ptr<FieldCounter> CounterFor(ChangeDetail detail) {
  if (detail == ChangeDetail::kNamePairs) return std::make_unique<NamePairs>();
  return std::make_unique<ChangedFields>();
}

std::size_t IndexOf(MapLumpKind kind) { return static_cast<std::size_t>(kind); }

}  // namespace

CountingRoute::CountingRoute(LevelRoute& next, const WadDirectory& directory,
                             ChangeTally& tally, ChangeDetail detail)
    : next_(next), directory_(directory), tally_(tally) {
  kinds_[IndexOf(MapLumpKind::kSidedefs)] = {
      CounterFor(detail), &LevelChanges::fieldsChanged, &LevelChanges::changes};
  kinds_[IndexOf(MapLumpKind::kSectors)] = {CounterFor(detail),
                                            &LevelChanges::flatFieldsChanged,
                                            &LevelChanges::flatChanges};
}

CountingRoute::~CountingRoute() = default;

void CountingRoute::BeginMap(const LevelLump& level) {
  next_.BeginMap(level);
  tally_.unfinished.emplace();
  tally_.unfinished->level = directory_.entries.at(level.marker).lumpName();
}

void CountingRoute::BeginLump(const WalkedLump& lump) {
  next_.BeginLump(lump);
  lump_ = &kinds_[IndexOf(lump.kind)];
}

// Counted once the route has taken them: a stretch it could not take ends
// the run, and its fields never reached a file, but for those it says
// stand written.
void CountingRoute::TakeWalked(const WalkedStretch& stretch) {
  try {
    next_.TakeWalked(stretch);
  } catch (const PartlyTakenFault& fault) {
    Count(stretch, fault.fieldsTaken());
    throw;
  }
  Count(stretch, stretch.written.size());
}

void CountingRoute::Count(const WalkedStretch& stretch, std::size_t fields) {
  (*tally_.unfinished).*(lump_->changed) += lump_->counter->Count(
      stretch.written.first(fields), stretch.walked.data());
}

void CountingRoute::FinishMap(const LevelLump& level) {
  next_.FinishMap(level);
  LevelChanges& changes =
      tally_.levels.emplace_back(std::move(*tally_.unfinished));
  tally_.unfinished.reset();
  for (const KindCount& kind : kinds_)
    changes.*(kind.pairs) = kind.counter->Take();
  tally_.fieldsChanged += changes.fieldsChanged;
  tally_.flatFieldsChanged += changes.flatFieldsChanged;
}

void CountingRoute::Finish() { next_.Finish(); }

}  // namespace kv
