// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTURES_STEPPING_CLOCK_H_
#define KVELLAN6_TEXTURES_STEPPING_CLOCK_H_

#include "base/clock.h"

namespace kv {

// Mended (every-level-draw): the time of day the draws re-seed from. The
// original read the real clock before every slot's draw, and every reading
// within one hundredth of a second put the same bits into the seed; a
// machine of today draws a whole run within a hundredth or two, so the
// levels repeated each other's tables (4 tables among 36 levels). This
// clock starts at a time of day, the real one when the run starts or the
// one given with --seed, and moves on by one hundredth at every reading, as
// the real one would if each slot took that long: every level draws its own
// table, and a run started at the same time of day draws it again.
class SteppingClock : public Clock {
 public:
  // start is a time of day within its ranges: hours 0-23, minutes and
  // seconds 0-59, hundredths 0-99.
  explicit SteppingClock(const TimeOfDay& start);

  // The time of day, then one hundredth later; after 23:59:59.99 comes
  // 00:00:00.00.
  TimeOfDay Now() override;

 private:
  // Moved on digit by digit, as a clock's face is: a level reads it once a
  // slot, hundreds of times, and a carry past the hundredths comes once in
  // a hundred readings, where taking the time apart from a count of
  // hundredths would divide three times at every one.
  TimeOfDay next_;
};

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_STEPPING_CLOCK_H_
