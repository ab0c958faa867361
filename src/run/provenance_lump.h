// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_RUN_PROVENANCE_LUMP_H_
#define KVELLAN6_RUN_PROVENANCE_LUMP_H_

#include <cstdint>
#include <string>

#include "base/clock.h"
#include "cli/options.h"
#include "cli/run_request.h"

namespace kv {

// The name of the lump that says where a PWAD came from. No map or map lump
// is called so, and the engines pass over a lump they do not know.
inline constexpr char kProvenanceLumpName[] = "KVELLAN6";

// The text of that lump, one "key: value" a line, each line ending in a line
// feed:
//   tool: kvellan6 1.06
//   seed: 12:34:56.78
//   options: --iwad freedoom2.wad --same-size
//   levels: -LS11 -LE49
//   wad: freedoom1.wad
//   wad-size: 28592816
// The options are those given that shape the draw ("none" without any) but
// --seed, since the seed has its own line whether given or not: a run and
// its repeat with the seed it named write the same bytes. The levels are the
// --levels LIST or the switches, and files are named without their folders,
// so that a PWAD passed on tells nothing of the machine it was made on. A
// --same-look run adds "draw: look-alike in one step" after the options, a
// seed of earlier builds naming other look-alikes. A byte of a name below
// 32, 127 or a backslash is written as \xNN, so that every value stays on
// its line.
std::string ProvenanceText(const TimeOfDay& seed, const Options& options,
                           const RunRequest& request, std::uint64_t wadSize);

}  // namespace kv

#endif  // KVELLAN6_RUN_PROVENANCE_LUMP_H_
