// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_
#define KVELLAN6_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "wad/file_system.h"

namespace kv {

// Files held in memory by path, for tests and the fuzz target, with faults
// that a test can aim at a chosen read or write and counters of the calls
// that reach the files. Files opened from it share its state, so they may
// outlive it. Locks behave as flock(2)'s: each open file holds its own, and
// a file reached through any link is the same file.
class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem();

  // Adds or replaces a writable file.
  void Add(const std::string& path, std::string bytes);
  // Throws std::out_of_range for a path that is not a file.
  std::string Contents(const std::string& path) const;
  // Opening it for writing then fails, as for a file without write access.
  void SetReadOnly(const std::string& path);
  // A path that exists but is not a regular file: every open fails. A
  // folder needs no entry to hold files; one added and made read-only with
  // SetReadOnly takes no new file, as a folder without write access.
  void AddDirectory(const std::string& path);
  // A symbolic link: opening path, or asking its identity, goes on to
  // target, a path as given to Add. Replacing path replaces the link.
  void AddSymbolicLink(const std::string& path, const std::string& target);
  // A second name for the file at existing, as link(2) makes: both names
  // open the same bytes, as long as existing keeps naming that file.
  void AddHardLink(const std::string& existing, const std::string& path);
  // Every path that names a file or a link, the temporary files of output
  // files not yet put in place included, in sorted order.
  std::vector<std::string> Paths() const;

  // The first `calls` ReadAt calls from now on succeed; every one after
  // them throws FileReadFault, as a failing disk would.
  void FailReadsAfter(int calls);
  // The first `calls` WriteAt calls from now on succeed; every one after
  // them throws FileWriteFault and changes nothing. A negative count, for
  // either, lifts the limit.
  void FailWritesAfter(int calls);
  // Makes the bytes of the file at path from offset for size a hole, as
  // fallocate(2) punches one into a sparse file, on a disk that is full:
  // they read as NUL, DataEndFrom stops at them, and a write that reaches
  // them puts the bytes before them and throws FileWriteFault saying how
  // many, as a disk does that finds no room for new storage.
  void PunchHole(const std::string& path, std::uint64_t offset,
                 std::uint64_t size);
  // Writes from now on may put this many bytes in all: the write that would
  // go past puts the bytes that fit and throws FileWriteFault saying how
  // many, as a disk does that finds no room for new storage part-way. The
  // limit is then lifted, since rewriting bytes that were just written
  // needs no new storage. A negative count lifts it at once.
  void CutWritesAfterBytes(long long bytes);

  // The first `calls` steps of output files from now on succeed; every one
  // after them throws and changes nothing: creating an output file
  // (FileOpenFault), and each WriteAt, flush of the file, rename over the
  // path and flush of the folder (FileWriteFault), in that order. Negative
  // lifts the limit. Output steps spend no read or write calls.
  void FailOutputAfter(int calls);
  // Runs action once, just before the next WriteAt call on any of its
  // files or output files, as another program could run just then: a
  // second run between a run's reads and its first write.
  void RunBeforeNextWrite(std::function<void()> action);

  // Output steps tried so far, failed ones included.
  int outputCalls() const;

  // ReadAt and WriteAt calls made on all its files so far.
  int readCalls() const;
  // How many ReadAt calls so far began at an offset from `from` up to
  // `to`, not included, of the file that path names.
  int readCallsWithin(const std::string& path, std::uint64_t from,
                      std::uint64_t to) const;
  int writeCalls() const;
  // Files opened and neither closed nor destroyed.
  int openFiles() const;

  std::unique_ptr<File> Open(const std::string& path,
                             FileAccess access) override;
  // The temporary file is .NAME.kvellan6-N beside the path, N counting up.
  std::unique_ptr<OutputFile> CreateOutputFile(
      const std::string& path) override;
  // Spends no output step: it makes nothing.
  void RequireOutputFileCanBeMade(const std::string& path) override;
  bool SameFile(const std::string& a, const std::string& b) override;

 private:
  struct State;
  class OpenFile;
  class MemoryOutputFile;
  std::shared_ptr<State> state_;
};

}  // namespace kv

#endif  // KVELLAN6_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_
