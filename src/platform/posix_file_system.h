// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_PLATFORM_POSIX_FILE_SYSTEM_H_
#define KVELLAN6_PLATFORM_POSIX_FILE_SYSTEM_H_

#include <memory>
#include <string>

#include "wad/file_system.h"

namespace kv {

// The program's real files, over POSIX file descriptors with 64-bit offsets.
// Only regular files open: a directory, FIFO or device given as the path
// throws FileOpenFault before anything could wait on it. Every fault's what()
// names the path and the system's reason.
class PosixFileSystem : public FileSystem {
 public:
  std::unique_ptr<File> Open(const std::string& path,
                             FileAccess access) override;
  std::unique_ptr<OutputFile> CreateOutputFile(
      const std::string& path) override;
  void RequireOutputFileCanBeMade(const std::string& path) override;
  bool SameFile(const std::string& a, const std::string& b) override;
};

// Makes a write past the file size limit (ulimit -f, prlimit --fsize) fail as
// a write, with EFBIG, rather than end the process by SIGXFSZ before the
// write error could be reported and cleaned up: a name cut by the limit is
// put back and a temporary file removed, as after any failed write. For the
// whole process, from then on.
void IgnoreFileSizeSignal();

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_POSIX_FILE_SYSTEM_H_
