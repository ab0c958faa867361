// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/patch_names.h"

#include <algorithm>
#include <cstdint>

#include "base/fault.h"
#include "wad/little_endian.h"
#include "wad/lump_name.h"
#include "wad/lump_window.h"

namespace kv {
namespace {

// Reads a list of names that starts with its own count, testing that count against the lump's size
// before it sizes or indexes anything.
constexpr std::uint64_t kNameWidth = 8;

}  // namespace

// A count, then that many names of 8 bytes.
std::vector<std::string> ReadPatchNames(const GameLump& lump) {
  const auto damaged = [&lump] {
    return UserFault(std::string(lump.file->faultTexts().damaged));
  };
  if (!lump.LiesInsideItsFile() || lump.size < 4) throw damaged();
  const auto size = static_cast<std::uint64_t>(lump.size);
  LumpWindow bytes(*lump.file, lump.filepos, lump.size);
  const std::uint64_t count = DecodeLittleEndian32(bytes.At(0, 4));
  // The size is at least 4 here, so the subtraction can't wrap. A lump of 20 bytes has room for
  // (20 - 4) / 8 = 2 names, and a count of 3 throws.
  if (count > (size - 4) / kNameWidth) throw damaged();

  std::vector<std::string> names(
      static_cast<std::size_t>(std::min<std::uint64_t>(count, kMaxPatchNames)));
  for (std::size_t i = 0; i < names.size(); ++i) {
    names[i] = TextureNameOf(bytes.At(4 + kNameWidth * i, kNameWidth));
  }
  return names;
}

}  // namespace kv
