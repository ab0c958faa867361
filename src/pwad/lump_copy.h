// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_PWAD_LUMP_COPY_H_
#define KVELLAN6_PWAD_LUMP_COPY_H_

#include <span>

#include "pwad/pwad_writer.h"
#include "wad/wad_directory.h"
#include "wad/wad_file.h"

namespace kv {

// Throws UserFault("WAD FILE IS DAMAGED") unless every lump lies wholly
// inside the WAD. Run over every chosen map before the PWAD is begun, so
// that a damaged WAD leaves no output behind.
void RequireLumpsInsideWad(const WadDirectory& directory,
                           std::span<const DirectoryEntry> lumps);

// Adds the entry's lump, read from the WAD, to the PWAD
// as a lump of the same name, in pieces of 64 KiB, so that memory stays
// bounded whatever its size. A lump outside the WAD throws as
// RequireLumpsInsideWad does, before anything is added.
void CopyLump(WadFile& wad, const WadDirectory& directory,
              const DirectoryEntry& entry, PwadWriter& pwad);

}  // namespace kv

#endif  // KVELLAN6_PWAD_LUMP_COPY_H_
