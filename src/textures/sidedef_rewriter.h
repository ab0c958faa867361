#ifndef KVELLAN6_TEXTURES_SIDEDEF_REWRITER_H_
#define KVELLAN6_TEXTURES_SIDEDEF_REWRITER_H_

#include <cstdint>

#include "platform/file_channel.h"
#include "screen/progress_display.h"
#include "textures/substitution_table.h"

namespace kv {

// Walks one level's SIDEDEFS lump through the WAD channel and writes, over
// every texture field it looks up and finds in the table, the substitute of
// the slot where it found it. offset is the lump's 0-based offset in the
// file, lumpSize its size. Draws the progress frame once and updates it at
// every step of the walk.
void RewriteSidedefs(FileChannel& wad, const SubstitutionTable& table,
                     ProgressDisplay& progress, std::int64_t offset,
                     std::int64_t lumpSize, int levelNumber);

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_SIDEDEF_REWRITER_H_
