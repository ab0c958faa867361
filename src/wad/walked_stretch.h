// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_WAD_WALKED_STRETCH_H_
#define KVELLAN6_WAD_WALKED_STRETCH_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "wad/sidedef_record.h"

namespace kv {

// A texture field the walk wrote over: where it begins, from the start of
// its stretch, and the bytes it held before. A field given the name it
// held, as a name drawn for itself is, is written all the same.
struct WrittenField {
  std::size_t at;
  std::array<std::uint8_t, kTextureNameWidth> old;
};

// A stretch of a level's lump that the walk is done with, its bytes final,
// as the run hands it to its route: where it lies in the file, its bytes,
// and the fields the walk wrote into them. The walk hands the lump
// back in such stretches, in the order of the file, each beginning where
// the one before ended. A view of the walk's memory, good until the walk
// goes on.
struct WalkedStretch {
  // The 0-based offset in the file of its first byte, and its length.
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  // Its bytes as the walk left them, from its first. It may be shorter than
  // size: where the walk's last step went on past bytes that it never read,
  // it ends before them, and they stay in the file as they are.
  std::span<const std::uint8_t> walked;
  // The texture fields the walk wrote over, in the order of the file, each
  // inside walked.
  std::span<const WrittenField> written;
};

}  // namespace kv

#endif  // KVELLAN6_WAD_WALKED_STRETCH_H_
