// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_RUN_RUN_SUMMARY_H_
#define KVELLAN6_RUN_RUN_SUMMARY_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "routes/summary_words.h"

namespace kv {

// The fields of one kind that a run changed, of those it looked at.
struct FieldFigures {
  std::uint64_t changed = 0;
  std::uint64_t lookedAt = 0;
};

// What a run counted of its levels: the texture fields, and where it
// rewrote the floors and ceilings too, the flat fields apart.
struct RunFigures {
  std::size_t levels = 0;
  std::uint64_t fieldsChanged = 0;
  std::uint64_t fieldsLookedAt = 0;
  std::optional<FieldFigures> flats = {};
};

// The line, without the program's name, that standard error gets after a
// run that rewrote every chosen level, ending in the seed that repeats it:
// "32 levels rewritten, 40,778 of 80,386 texture fields changed, written to
// random.wad; seed 12:34:56.78 (--seed 12:34:56.78 repeats this run)";
// with the flats, "... 40,778 of 80,386 texture fields and 5,120 of 9,034
// flat fields changed, ...".
std::string SummaryLine(const RunFigures& figures, const SummaryWords& words,
                        const TimeOfDay& seed);

// How far a run came before a fault stopped it: the levels finished, of
// those chosen, and where it stopped in the middle of a level whose fields
// stay changed, the level's name and the texture fields and flat fields of
// it that had changed.
struct StoppedFigures {
  std::size_t levelsFinished = 0;
  std::size_t levelsChosen = 0;
  std::string_view stoppedIn;
  std::uint64_t fieldsChangedThere = 0;
  std::uint64_t flatFieldsChangedThere = 0;
};

// The one after a fault that stopped a run once its first level had begun:
// "stopped after 3 of 32 levels; seed 12:34:56.78 (--seed ...)", or where
// the fault came after some fields of a level had changed, "stopped after 3
// of 32 levels and 10 texture fields of E1M4; seed ...", "... and 10
// texture fields and 4 flat fields of E1M4; ...", "... and 4 flat fields of
// E1M4; ...".
std::string StoppedLine(const StoppedFigures& figures, const TimeOfDay& seed);

// A count with its thousands set apart by commas: "40,778".
std::string GroupedDigits(std::uint64_t count);

}  // namespace kv

#endif  // KVELLAN6_RUN_RUN_SUMMARY_H_
