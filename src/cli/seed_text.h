// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_CLI_SEED_TEXT_H_
#define KVELLAN6_CLI_SEED_TEXT_H_

#include <string>
#include <string_view>

#include "base/clock.h"

namespace kv {

// The time of day that --seed gives, "HH:MM:SS.CC": two digits each of the
// hours 00-23, the minutes and seconds 00-59 and the hundredths 00-99.
// Throws UsageFault for anything else, naming the text.
TimeOfDay ReadSeed(std::string_view text);

// The seed as --seed takes it: "12:34:56.78".
std::string SeedText(const TimeOfDay& seed);

// What standard error says after a run that rewrote levels, without the
// program's name: "seed 12:34:56.78 (--seed 12:34:56.78 repeats this run)".
std::string SeedLine(const TimeOfDay& seed);

}  // namespace kv

#endif  // KVELLAN6_CLI_SEED_TEXT_H_
