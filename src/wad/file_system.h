// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_WAD_FILE_SYSTEM_H_
#define KVELLAN6_WAD_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace kv {

enum class FileAccess { kRead, kReadWrite };

// An advisory lock, as flock(2) takes: any number of shared ones, or one
// exclusive one, on a file at a time.
enum class FileLock { kShared, kExclusive };

// An open regular file, read and written at 0-based offsets. Every failure
// throws a Fault (base/fault.h); nothing returns an error code.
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
  // Where the stored bytes from offset on end: at the first hole at or past
  // it, a stretch of a sparse file that has no storage and reads as NUL, or
  // at the end of the file where none comes before it; offset itself where
  // it lies in a hole or past the end. Writing over a hole needs new
  // storage, which a full disk does not have. A file system that cannot
  // tell stores every byte. Throws FileReadFault.
  virtual std::uint64_t DataEndFrom(std::uint64_t offset) = 0;
  // Takes the lock on the file for as long as it stays open, without
  // waiting: throws FileInUseFault when another open of the file, in this
  // process or another, holds a lock that excludes it. Only programs that
  // lock the file too are kept off; a file system that keeps no locks
  // takes the call as done.
  virtual void Lock(FileLock lock) = 0;
  // Releases the file, reporting what the system reports on release (a
  // deferred write error) as FileWriteFault; the file is released either way
  // and nothing may be called after it. A file destroyed without Close is
  // released without a report, so an owner that wants every error calls it.
  virtual void Close() = 0;
};

// A new file that takes a path's place only once it is whole. Its bytes go
// into a temporary file beside the path; Commit flushes that file to disk,
// puts it at the path in one step (a rename over a file there, a link where
// there is none) and flushes the folder, so that the path holds
// either what it held before or every byte written, whatever stops the run.
// Destroyed without a successful Commit, or ended by a fatal signal, it
// removes the temporary file and leaves the path as it was.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Writes all of data at offset, or throws FileWriteFault.
  virtual void WriteAt(std::uint64_t offset,
                       std::span<const std::uint8_t> data) = 0;
  // Puts the file in place, or throws FileWriteFault. A fault before it is
  // in place leaves the path as it was; only the last steps come after it,
  // the flush of the folder and the release of a file that had no name,
  // when a fault finds the path already holding the new file. Nothing may
  // be called after Commit.
  virtual void Commit() = 0;
};

// Every temporary file of an OutputFile that is to take the place of a file
// named name is named this prefix, ".NAME.kvellan6-", and as many letters
// more, in the folder of that file, so that tests can look for leftovers.
// NAME is cut so that the whole name fits in a folder's entry.
inline constexpr int kTemporaryNameLetters = 6;
std::string TemporaryNamePrefix(const std::string& name);

// Opens files. Abstract so that tests can use files in memory and inject
// faults, and so that the code that reads WADs and writes PWADs needs none of
// the system's; the program's only real one is PosixFileSystem
// (platform/posix_file_system.h).
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Only regular files open: a directory, a device or a missing file throws
  // FileOpenFault, and so does a file without the asked-for access.
  virtual std::unique_ptr<File> Open(const std::string& path,
                                     FileAccess access) = 0;
  // Starts the file that is to take path's place. Throws FileOpenFault when
  // path's folder cannot take a new file, or path names something other
  // than a regular file (a directory, a device), which a rename would
  // replace or fail on, or one that the rename may not replace (another
  // user's, in a sticky folder that is not the user's either).
  virtual std::unique_ptr<OutputFile> CreateOutputFile(
      const std::string& path) = 0;
  // Throws FileOpenFault where CreateOutputFile would refuse path, and makes
  // nothing: for a run that writes no file and still makes every check.
  virtual void RequireOutputFileCanBeMade(const std::string& path) = 0;
  // Whether both paths name one existing file, through any links or a second
  // view of its folder (a bind view by FUSE, an NFS mount of the machine's
  // own files), which shows it on another device with the same inode
  // number, size and times. False when either does not exist; throws
  // FileOpenFault when the system cannot tell.
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;
};

}  // namespace kv

#endif  // KVELLAN6_WAD_FILE_SYSTEM_H_
