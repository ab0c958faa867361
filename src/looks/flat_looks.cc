// SPDX-License-Identifier: GPL-2.0-or-later
#include "looks/flat_looks.h"

#include <cstdint>
#include <string>

#include "base/fault.h"
#include "game/palette.h"
#include "game/texture_composer.h"

namespace kv {

// Each look is stored at its flat's own number, so the result is as long as the list and skipped
// flats stay empty. The palette is turned into Lab once, for all flats.
std::vector<std::optional<Look>> ReadFlatLooks(const GameLumps& lumps,
                                               const GameFlats& flats) {
  const std::vector<GameFlat>& list = flats.list();
  std::vector<std::optional<Look>> looks(list.size());
  const std::string names[] = {"PLAYPAL"};
  const std::optional<GameLump> playpal = lumps.FindEach(names)[0];
  if (!playpal) return looks;
  const PaletteColours colours = LabColoursOf(ReadPalette(*playpal));
  std::size_t read = 0;
  for (std::size_t number = 0; number < list.size(); ++number) {
    if (!flats.IsShown(number)) continue;
    // Counts shown flats, not places in the list: 32768 are read, and the next one ends the loop.
    if (read++ == kMaxFlatLooks) break;
    const GameLump& lump = list[number].lump;
    if (!lump.LiesInsideItsFile()) {
      throw UserFault(std::string(lump.file->faultTexts().damaged));
    }
    const std::string pixels =
        lump.file->ReadAt(static_cast<std::uint64_t>(lump.filepos),
                          static_cast<std::size_t>(kFlatSize));
    PixelCounts counts{};
    // Without the cast, a byte of 128 or more would be a negative index where char is signed.
    for (const char pixel : pixels) ++counts[static_cast<std::uint8_t>(pixel)];
    looks[number] = LookOf(counts, colours);
  }
  return looks;
}

}  // namespace kv
