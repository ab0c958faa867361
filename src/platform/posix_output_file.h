// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_PLATFORM_POSIX_OUTPUT_FILE_H_
#define KVELLAN6_PLATFORM_POSIX_OUTPUT_FILE_H_

#include <memory>
#include <string>

#include "wad/file_system.h"

namespace kv {

// Where the bytes go until the file is whole. An unnamed file (O_TMPFILE)
// in path's folder leaves nothing behind whatever ends the run while it is
// written, SIGKILL included. Once whole it is linked straight to path where
// nothing stands there; over a file, it gets its temporary name just before
// the rename, and only a SIGKILL or a crash between the two calls leaves it
// there, whole. Where the folder's file system makes no unnamed files, and
// with kNamed, the temporary file has its name from the start, and a
// SIGKILL or a crash can leave it.
enum class TemporaryKind { kUnnamedWherePossible, kNamed };

// The temporary file is named TemporaryNamePrefix(NAME) and
// kTemporaryNameLetters random letters in path's folder, the name taken
// exclusively, with the permissions the user's umask gives a new
// file; see OutputFile for the rest.
std::unique_ptr<OutputFile> CreatePosixOutputFile(
    const std::string& path,
    TemporaryKind kind = TemporaryKind::kUnnamedWherePossible);

// Throws FileOpenFault where CreatePosixOutputFile would refuse path before
// it wrote a byte: path names something other than a regular file, or its
// folder takes no new file (missing, no write access, a read-only file
// system). Makes nothing.
void RequirePosixOutputFileCanBeMade(const std::string& path);

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_POSIX_OUTPUT_FILE_H_
