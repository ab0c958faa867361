// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_RUN_CHANGE_REPORT_H_
#define KVELLAN6_RUN_CHANGE_REPORT_H_

#include <string>

#include "routes/change_tally.h"

namespace kv {

// Which fields a run rewrote: the textures alone, or with --flats the
// floors and ceilings too.
enum class ReportedFields { kTextures, kTexturesAndFlats };

// The table --report writes: tab-separated, a header line, then a row for
// each level and name that changed, the levels in the order they were
// rewritten (play order), the names of a level in the byte order of the
// name found, as `LC_ALL=C sort` orders them:
//   level<TAB>found<TAB>substitute<TAB>fields
//   E1M1<TAB>BROWN1<TAB>STONE2<TAB>12
// With the flats a fifth column says which kind of field each row counts,
// texture or flat, and a level's textures come before its flats:
//   level<TAB>found<TAB>substitute<TAB>fields<TAB>kind
//   E1M1<TAB>BROWN1<TAB>STONE2<TAB>12<TAB>texture
//   E1M1<TAB>FLOOR4_8<TAB>FLAT14<TAB>9<TAB>flat
// A name stands up to its first NUL, and its bytes below 32, 127 and
// backslashes as \xNN, so that no byte breaks a row. Each line ends in a
// line feed.
std::string ChangeReportText(const ChangeTally& tally,
                             ReportedFields fields = ReportedFields::kTextures);

}  // namespace kv

#endif  // KVELLAN6_RUN_CHANGE_REPORT_H_
