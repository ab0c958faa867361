// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/counting_route.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <tuple>
#include <utility>

#include "wad/sidedefs_lump.h"

namespace kv {

// The count of each pair of the bytes a written field held and those it
// holds, in an open table keyed by the name found: a level of a few
// thousand written fields holds some hundred pairs, and a name is nearly
// always written with the one substitute its level drew, so that a field
// costs one multiply and a compare where it stands first. A name written
// as itself is counted too, and left out when the counts are taken: one
// branch less for every field.
class CountingRoute::ChangeCounts {
 public:
  ChangeCounts() { Empty(kFirstCapacityBits); }

  void Add(std::uint64_t found, std::uint64_t substitute) {
    Entry& entry = entries_[BucketOf(found)];
    if (entry.found == found && entry.substitute == substitute) [[likely]] {
      ++entry.fields;
      return;
    }
    AddElsewhere(found, substitute);
  }

  // Every pair of two different names counted since the last call, ordered
  // by the bytes of the name found, then of its substitute; the counts
  // start again from none.
  std::vector<NameChange> Take() {
    std::vector<NameChange> changes;
    changes.reserve(used_);
    for (const Entry& entry : entries_) {
      if (entry.fields == 0 || entry.found == entry.substitute) continue;
      NameChange& change = changes.emplace_back();
      std::memcpy(change.found.data(), &entry.found, kTextureNameWidth);
      std::memcpy(change.substitute.data(), &entry.substitute,
                  kTextureNameWidth);
      change.fields = entry.fields;
    }
    std::sort(changes.begin(), changes.end(),
              [](const NameChange& a, const NameChange& b) {
                return std::tie(a.found, a.substitute) <
                       std::tie(b.found, b.substitute);
              });
    std::fill(entries_.begin(), entries_.end(), Entry{});
    used_ = 0;
    return changes;
  }

 private:
  // Four buckets a name of the table, so that most names stand first in
  // theirs.
  static constexpr int kFirstCapacityBits = 10;

  struct Entry {
    std::uint64_t found = 0;
    std::uint64_t substitute = 0;
    // 0 for an empty entry: a pair is entered with its first field.
    std::uint64_t fields = 0;
  };

  std::size_t BucketOf(std::uint64_t found) const {
    return static_cast<std::size_t>((found * 0x9e3779b97f4a7c15u) >>
                                    (64 - capacityBits_));
  }

  // A pair that is not first in its name's bucket: further along it, or
  // new.
  [[gnu::noinline]] void AddElsewhere(std::uint64_t found,
                                      std::uint64_t substitute) {
    for (std::size_t at = BucketOf(found);;
         at = (at + 1) & (entries_.size() - 1)) {
      Entry& entry = entries_[at];
      if (entry.fields == 0) {
        entry = {found, substitute, 1};
        // Half full at most, so that a search ends soon at an empty entry.
        if (++used_ * 2 > entries_.size()) Grow();
        return;
      }
      if (entry.found == found && entry.substitute == substitute) {
        ++entry.fields;
        return;
      }
    }
  }

  void Empty(int capacityBits) {
    capacityBits_ = capacityBits;
    entries_.assign(std::size_t{1} << capacityBits, Entry{});
    used_ = 0;
  }

  void Grow() {
    const std::vector<Entry> old = std::move(entries_);
    Empty(capacityBits_ + 1);
    for (const Entry& entry : old) {
      if (entry.fields == 0) continue;
      std::size_t at = BucketOf(entry.found);
      while (entries_[at].fields != 0) at = (at + 1) & (entries_.size() - 1);
      entries_[at] = entry;
      ++used_;
    }
  }

  std::vector<Entry> entries_;
  int capacityBits_ = 0;
  std::size_t used_ = 0;
};

CountingRoute::CountingRoute(LevelRoute& next, const WadDirectory& directory,
                             ChangeTally& tally, ChangeDetail detail)
    : next_(next),
      directory_(directory),
      tally_(tally),
      counts_(detail == ChangeDetail::kNamePairs
                  ? std::make_unique<ChangeCounts>()
                  : nullptr) {}

CountingRoute::~CountingRoute() = default;

void CountingRoute::BeginMap(const LevelLump& level) {
  next_.BeginMap(level);
  tally_.unfinished.emplace();
  tally_.unfinished->level = directory_.entries.at(level.marker).lumpName();
}

// Counted once the route has taken them: a stretch it could not take ends
// the run, and its fields never reached a file, but for those it says
// stand written.
void CountingRoute::TakeWalked(const SidedefsLump& lump, std::uint64_t from,
                               std::uint64_t end) {
  try {
    next_.TakeWalked(lump, from, end);
  } catch (const PartlyTakenFault& fault) {
    Count(lump, fault.fieldsTaken());
    throw;
  }
  Count(lump, lump.changedFields().size());
}

void CountingRoute::Count(const SidedefsLump& lump, std::size_t fields) {
  const std::span<const SidedefsLump::ChangedField> taken =
      lump.changedFields().first(fields);
  // Chosen once, and asked once a window, not once a field.
  std::uint64_t changed = 0;
  if (counts_) {
    ChangeCounts& counts = *counts_;
    for (const SidedefsLump::ChangedField& field : taken) {
      std::uint64_t found;
      std::uint64_t substitute;
      std::memcpy(&found, field.old.data(), kTextureNameWidth);
      std::memcpy(&substitute, lump.bytes() + field.at, kTextureNameWidth);
      counts.Add(found, substitute);
      changed += found != substitute;
    }
  } else {
    for (const SidedefsLump::ChangedField& field : taken) {
      changed += std::memcmp(field.old.data(), lump.bytes() + field.at,
                             kTextureNameWidth) != 0;
    }
  }
  tally_.unfinished->fieldsChanged += changed;
}

void CountingRoute::FinishMap(const LevelLump& level) {
  next_.FinishMap(level);
  LevelChanges& changes =
      tally_.levels.emplace_back(std::move(*tally_.unfinished));
  tally_.unfinished.reset();
  if (counts_) changes.changes = counts_->Take();
  tally_.fieldsChanged += changes.fieldsChanged;
}

void CountingRoute::Finish() { next_.Finish(); }

}  // namespace kv
