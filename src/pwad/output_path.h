// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_PWAD_OUTPUT_PATH_H_
#define KVELLAN6_PWAD_OUTPUT_PATH_H_

#include <string>

#include "wad/file_system.h"

namespace kv {

// Refuses an output path that names the WAD itself, through any path, hard
// link or symbolic link: UserFault("OUTPUT FILE IS THE WAD ITSELF"). An
// output that does not exist yet is not the WAD. A path the system cannot
// examine is UserFault("CANNOT WRITE OUTPUT FILE"), the system's fault
// nested in it. Only looks; nothing is opened or written.
void RequireOutputIsNotTheWad(FileSystem& files, const std::string& wadPath,
                              const std::string& outputPath);

// The same for the game the WAD is played over (--iwad), whose textures the
// run reads: UserFault("OUTPUT FILE IS THE IWAD").
void RequireOutputIsNotTheIwad(FileSystem& files, const std::string& iwadPath,
                               const std::string& outputPath);

// Refuses an output path that names an existing IWAD, whatever the run
// reads: UserFault("OUTPUT FILE IS AN IWAD"). A file the system fails to
// read is UserFault("CANNOT WRITE OUTPUT FILE"), the system's fault nested
// in it. Only reads the file's first four bytes.
void RequireOutputIsNotAnIwad(FileSystem& files, const std::string& outputPath);

}  // namespace kv

#endif  // KVELLAN6_PWAD_OUTPUT_PATH_H_
