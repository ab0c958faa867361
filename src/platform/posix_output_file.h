#ifndef KVELLAN6_PLATFORM_POSIX_OUTPUT_FILE_H_
#define KVELLAN6_PLATFORM_POSIX_OUTPUT_FILE_H_

#include <memory>
#include <string>

#include "wad/file_system.h"

namespace kv {

// The temporary file is ".NAME.kvellan6-XXXXXX" in path's folder, created
// exclusively with the permissions the user's umask gives a new file; see
// OutputFile for the rest.
std::unique_ptr<OutputFile> CreatePosixOutputFile(const std::string& path);

// The prefix of every temporary file CreatePosixOutputFile makes for a file
// named name, so that tests can look for leftovers.
std::string TemporaryNamePrefix(const std::string& name);

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_POSIX_OUTPUT_FILE_H_
