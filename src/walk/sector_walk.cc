// SPDX-License-Identifier: GPL-2.0-or-later
#include "walk/sector_walk.h"

#include "game/sector_specials.h"

namespace kv {
namespace {

std::uint16_t Special(const std::uint8_t* record) {
  return static_cast<std::uint16_t>(record[sector::kSpecial] |
                                    record[sector::kSpecial + 1] << 8);
}

}  // namespace

// Only whole records are walked: a trailing part-record is no sector to the
// game.
std::optional<WalkedStretch> SectorWalk::WalkOn() {
  const std::uint64_t wholeRecordsEnd =
      lump_.size() / sector::kSize * sector::kSize;
  if (record_ < wholeRecordsEnd) {
    if (record_ >= lump_.stepsEnd()) lump_.Load(record_);
    const std::uint64_t stepsEnd = lump_.stepsEnd();
    lump_.WriteWindow([&](RecordWindow::FieldWriter& writer) {
      for (; record_ < stepsEnd && record_ < wholeRecordsEnd;
           record_ += sector::kSize) {
        if (record_ >= nextToReport_) nextToReport_ = listener_.StepAt(record_);
        // The floor of a sector that hurts is what tells the player so: it
        // keeps its name, and is not looked up.
        const bool hurts = SectorHurts(Special(writer.FieldAt(record_)));
        if (!hurts) {
          const std::uint64_t floor = record_ + sector::kFloorFlat;
          const auto [replaced, substitute] =
              lookup_.Find(writer.FieldAt(floor));
          writer.WriteFieldIf(replaced, floor, substitute);
          ++lookedUp_;
        }
        const std::uint64_t ceiling = record_ + sector::kCeilingFlat;
        const auto [replaced, substitute] =
            lookup_.Find(writer.FieldAt(ceiling));
        writer.WriteFieldIf(replaced, ceiling, substitute);
        ++lookedUp_;
      }
    });
  }
  return lump_.HandBack(record_ < wholeRecordsEnd ? record_ : lump_.size());
}

}  // namespace kv
