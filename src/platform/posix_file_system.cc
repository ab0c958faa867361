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

// stat(2) follows every symbolic link, so any name of a file gives its
// identity. Nothing for a path that names nothing.
std::optional<std::pair<dev_t, ino_t>> IdentityOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    return std::pair(status.st_dev, status.st_ino);
  }
  if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
  ThrowOpenFault("cannot examine", path, errno);
}

}  // namespace

bool PosixFileSystem::SameFile(const std::string& a, const std::string& b) {
  const auto identityOfA = IdentityOf(a);
  const auto identityOfB = IdentityOf(b);
  return identityOfA && identityOfB && *identityOfA == *identityOfB;
}

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kv
