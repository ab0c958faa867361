// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_WAD_REPLACED_PATH_H_
#define KVELLAN6_WAD_REPLACED_PATH_H_

#include <string>
#include <string_view>

#include "wad/file_system.h"

namespace kv {

// The checks of a path that a new file of the run is to be renamed onto,
// the PWAD of -o or the report, before anything is written: it may replace
// neither a file the run must keep nor a game's IWAD. Each refusal names
// the new file: "OUTPUT FILE IS AN IWAD", "REPORT FILE IS A WAD".
struct ReplacedPathTexts {
  // Said, the system's fault nested in it, where the system cannot tell.
  std::string_view cannotWrite;
  // Said where the file at the path is of a kind it may not replace.
  std::string_view refusedKind;
};

// Whether two paths name one file, or one place, as a check asks it.
using SamePathTest = bool (*)(FileSystem& files, const std::string& a,
                              const std::string& b);

// Throws UserFault(refusal) where same(path, kept) holds, and
// UserFault(texts.cannotWrite) where the system cannot tell. Only looks.
void RequireNotTheSame(FileSystem& files, const std::string& path,
                       const std::string& kept, std::string_view refusal,
                       const ReplacedPathTexts& texts, SamePathTest same);

// The files a new file may not be renamed over: a game's IWAD, or any WAD.
enum class RefusedWads { kIwads, kEveryWad };

// Throws UserFault(texts.refusedKind) where path names a file whose header
// says it is of the refused kind, and UserFault(texts.cannotWrite) where the
// system fails to read it. Only reads its first four bytes.
void RequireNoWadAt(FileSystem& files, const std::string& path,
                    RefusedWads refused, const ReplacedPathTexts& texts);

}  // namespace kv

#endif  // KVELLAN6_WAD_REPLACED_PATH_H_
