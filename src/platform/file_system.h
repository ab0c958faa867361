#ifndef KVELLAN6_PLATFORM_FILE_SYSTEM_H_
#define KVELLAN6_PLATFORM_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace kv {

enum class FileAccess { kRead, kReadWrite };

// An open regular file, read and written at 0-based offsets. Every failure
// throws a Fault (platform/fault.h); nothing returns an error code.
class File {
 public:
  virtual ~File() = default;
  virtual std::uint64_t Size() = 0;
  // Reads up to out.size() bytes at offset; fewer only where the file ends.
  // Returns the number of bytes read.
  virtual std::size_t ReadAt(std::uint64_t offset,
                             std::span<std::uint8_t> out) = 0;
  // Writes all of data at offset, or throws FileWriteFault.
  virtual void WriteAt(std::uint64_t offset,
                       std::span<const std::uint8_t> data) = 0;
  // Releases the file, reporting what the system reports on release (a
  // deferred write error) as FileWriteFault; the file is released either way
  // and nothing may be called after it. A file destroyed without Close is
  // released without a report, so an owner that wants every error calls it.
  virtual void Close() = 0;
};

// Opens files. Abstract so that tests can use files in memory and inject
// faults; the program's only real one is PosixFileSystem.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Only regular files open: a directory, a device or a missing file throws
  // FileOpenFault, and so does a file without the asked-for access.
  virtual std::unique_ptr<File> Open(const std::string& path,
                                     FileAccess access) = 0;
};

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_FILE_SYSTEM_H_
