// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/palette.h"

#include <string>

#include "base/fault.h"

namespace kv {

// Turns the first 768 bytes of a lump into 256 colours, once the lump is known to hold them.
Palette ReadPalette(const GameLump& lump) {
  Palette palette;
  constexpr std::int64_t kBytes = 3 * static_cast<std::int64_t>(palette.size());
  // A longer lump passes, and its bytes from 768 on are left unread.
  if (!lump.LiesInsideItsFile() || lump.size < kBytes) {
    throw UserFault(std::string(lump.file->faultTexts().damaged));
  }
  const std::string bytes =
      lump.file->ReadAt(static_cast<std::uint64_t>(lump.filepos),
                        static_cast<std::size_t>(kBytes));
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // Colour 2 takes bytes 6, 7 and 8.
    palette[i] = {static_cast<std::uint8_t>(bytes[3 * i]),
                  static_cast<std::uint8_t>(bytes[3 * i + 1]),
                  static_cast<std::uint8_t>(bytes[3 * i + 2])};
  }
  return palette;
}

}  // namespace kv
