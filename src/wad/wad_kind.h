// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_WAD_WAD_KIND_H_
#define KVELLAN6_WAD_WAD_KIND_H_

#include <optional>
#include <string>

#include "wad/file_system.h"

namespace kv {

// Whether path names a file whose header says IWAD: a game's own data, not
// a PWAD that a run may replace. Only reads its first four bytes. False
// where nothing can be read of it: a path that names nothing, a directory,
// a device, a file without read access, a file shorter than the word.
// Throws FileReadFault where the system fails to read a file it opened.
bool IsIwadFile(FileSystem& files, const std::string& path);

// Whether path names a file whose header says IWAD or PWAD: a game or the
// maps of one, whatever its name. Reads and throws as IsIwadFile.
bool IsWadFile(FileSystem& files, const std::string& path);

}  // namespace kv

#endif  // KVELLAN6_WAD_WAD_KIND_H_
