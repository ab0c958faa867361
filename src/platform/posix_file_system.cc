// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <utility>

#include "base/fault.h"
#include "platform/posix_io.h"
#include "platform/posix_output_file.h"

namespace kv {
namespace {

class PosixFile : public File {
 public:
  PosixFile(int descriptor, std::string path)
      : descriptor_(descriptor), path_(std::move(path)) {}

  ~PosixFile() override {
    // Reached without Close only while a fault is already on its way to the
    // error trap; that fault is the one worth reporting.
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  std::uint64_t Size() override {
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
      ThrowSystemFault<FileReadFault>("cannot read the size of", path_, errno);
    }
    return static_cast<std::uint64_t>(status.st_size);
  }

  std::size_t ReadAt(std::uint64_t offset,
                     std::span<std::uint8_t> out) override {
    // No file has bytes past the largest offset, and asking the system for
    // them is an error rather than an end of file.
    if (offset >= kMaxFileOffset) return 0;
    std::size_t wanted = out.size();
    if (wanted > kMaxFileOffset - offset) wanted = kMaxFileOffset - offset;
    std::size_t done = 0;
    while (done < wanted) {
      ssize_t got = ::pread(descriptor_, out.data() + done, wanted - done,
                            static_cast<off_t>(offset + done));
      if (got < 0) {
        if (errno == EINTR) continue;
        ThrowSystemFault<FileReadFault>("cannot read", path_, errno);
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    return done;
  }

  void WriteAt(std::uint64_t offset,
               std::span<const std::uint8_t> data) override {
    WriteAllAt(descriptor_, path_, offset, data);
  }

  std::uint64_t DataEndFrom(std::uint64_t offset) override {
    if (offset >= kMaxFileOffset) return offset;
    const off_t hole =
        ::lseek(descriptor_, static_cast<off_t>(offset), SEEK_HOLE);
    if (hole >= 0) return static_cast<std::uint64_t>(hole);
    // Past the end nothing is stored; a kernel without SEEK_HOLE takes it
    // for a bad whence, and every byte of its files is stored.
    if (errno == ENXIO) return offset;
    if (errno == EINVAL) return kMaxFileOffset;
    ThrowSystemFault<FileReadFault>("cannot examine", path_, errno);
  }

  void Lock(FileLock lock) override {
    const int operation =
        (lock == FileLock::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    while (::flock(descriptor_, operation) != 0) {
      if (errno == EINTR) continue;
      if (errno == EWOULDBLOCK) {
        throw FileInUseFault("another program holds a lock on " + path_);
      }
      // A file system that keeps no locks (NFS without its lock service)
      // cannot keep two runs apart; refusing would leave its files out of
      // reach, and the lock guards against nothing more than that.
      if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS) return;
      ThrowSystemFault<FileReadFault>("cannot lock", path_, errno);
    }
  }

  void Close() override {
    int descriptor = descriptor_;
    descriptor_ = -1;
    // On Linux the descriptor is gone after close even when it fails, and
    // EINTR reports no lost data, so only the other errors are faults.
    if (::close(descriptor) != 0 && errno != EINTR) {
      ThrowSystemFault<FileWriteFault>("cannot close", path_, errno);
    }
  }

 private:
  int descriptor_;
  std::string path_;
};

int OpenFlags(FileAccess access) {
  int mode = access == FileAccess::kRead ? O_RDONLY : O_RDWR;
  // O_NONBLOCK so that a FIFO or a device cannot hold the open itself up
  // before the check below turns it away.
  return mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
}

// Takes over the descriptor: it is closed on every fault.
std::unique_ptr<File> AdoptRegularFile(int descriptor,
                                       const std::string& path) {
  auto file = std::make_unique<PosixFile>(descriptor, path);
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) {
    ThrowOpenFault("cannot open", path, errno);
  }
  if (!S_ISREG(status.st_mode)) {
    ThrowNotARegularFile("cannot open", path, status.st_mode);
  }
  int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ThrowOpenFault("cannot open", path, errno);
  }
  return file;
}

}  // namespace

std::unique_ptr<File> PosixFileSystem::Open(const std::string& path,
                                            FileAccess access) {
  int descriptor;
  do {
    descriptor = ::open(path.c_str(), OpenFlags(access));
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) ThrowOpenFault("cannot open", path, errno);
  return AdoptRegularFile(descriptor, path);
}

std::unique_ptr<OutputFile> PosixFileSystem::CreateOutputFile(
    const std::string& path) {
  return CreatePosixOutputFile(path);
}

void PosixFileSystem::RequireOutputFileCanBeMade(const std::string& path) {
  RequirePosixOutputFileCanBeMade(path);
}

namespace {

// What tells one file from another, through any of its names: where it
// lives, and what every view of it shows alike.
struct FileIdentity {
  std::uint32_t deviceMajor;
  std::uint32_t deviceMinor;
  std::uint64_t inode;
  std::uint64_t size;
  // Its last change of bytes and of state, to the nanosecond, where the
  // file system gives them.
  std::optional<std::pair<std::int64_t, std::uint32_t>> modified;
  std::optional<std::pair<std::int64_t, std::uint32_t>> changed;
};

// statx(2) follows every symbolic link, so any name of a file gives its
// identity; asked to sync, a view's file system (FUSE, NFS) asks the file
// itself rather than answer from what it cached. Nothing for a path that
// names nothing.
std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct statx status {};
  constexpr unsigned kWanted =
      STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME;
  if (::statx(AT_FDCWD, path.c_str(), AT_STATX_FORCE_SYNC, kWanted, &status) !=
      0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    ThrowOpenFault("cannot examine", path, errno);
  }
  FileIdentity identity{status.stx_dev_major,
                        status.stx_dev_minor,
                        status.stx_ino,
                        status.stx_size,
                        {},
                        {}};
  if (status.stx_mask & STATX_MTIME) {
    identity.modified.emplace(status.stx_mtime.tv_sec,
                              status.stx_mtime.tv_nsec);
  }
  if (status.stx_mask & STATX_CTIME) {
    identity.changed.emplace(status.stx_ctime.tv_sec, status.stx_ctime.tv_nsec);
  }
  return identity;
}

bool OnOneDevice(const FileIdentity& a, const FileIdentity& b) {
  return a.deviceMajor == b.deviceMajor && a.deviceMinor == b.deviceMinor;
}

// A second view of a folder (bindfs, an NFS mount of this machine's own
// files) shows its files on a device of its own, with their own inode
// numbers, sizes and times. Two files that agree in all of them to the
// nanosecond, the change of state included, which no copy can set, are one
// file; the only others are a copy made below the file systems (a snapshot,
// a cloned disk) not yet changed since, where refusing a run loses
// nothing, while taking a view for another file would lose the WAD.
bool SeenThroughAnotherView(const FileIdentity& a, const FileIdentity& b) {
  return a.modified && a.changed && a.size == b.size &&
         a.modified == b.modified && a.changed == b.changed;
}

}  // namespace

bool PosixFileSystem::SameFile(const std::string& a, const std::string& b) {
  const auto identityOfA = IdentityOf(a);
  const auto identityOfB = IdentityOf(b);
  if (!identityOfA || !identityOfB) return false;
  if (identityOfA->inode != identityOfB->inode) return false;
  return OnOneDevice(*identityOfA, *identityOfB) ||
         SeenThroughAnotherView(*identityOfA, *identityOfB);
}

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kv
