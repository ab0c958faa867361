#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "base/fault.h"
#include "platform/posix_output_file.h"

namespace kv {
namespace {

static_assert(sizeof(off_t) == 8, "file offsets must be 64 bits wide");

constexpr std::uint64_t kMaxOffset = std::numeric_limits<off_t>::max();

std::string Reason(int error) {
  return std::error_code(error, std::generic_category()).message();
}

template <typename FaultType>
[[noreturn]] void ThrowSystemFault(const std::string& doing,
                                   const std::string& path, int error) {
  throw FaultType(doing + " " + path + ": " + Reason(error));
}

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
    if (offset >= kMaxOffset) return 0;
    std::size_t wanted = out.size();
    if (wanted > kMaxOffset - offset) wanted = kMaxOffset - offset;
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
    if (offset > kMaxOffset || data.size() > kMaxOffset - offset) {
      ThrowSystemFault<FileWriteFault>("cannot write", path_, EFBIG);
    }
    std::size_t done = 0;
    while (done < data.size()) {
      ssize_t put =
          ::pwrite(descriptor_, data.data() + done, data.size() - done,
                   static_cast<off_t>(offset + done));
      if (put < 0) {
        if (errno == EINTR) continue;
        throw FileWriteFault("cannot write " + path_ + ": " + Reason(errno),
                             done);
      }
      // A write that makes no progress would loop for ever; the system only
      // does it when the device can take no more.
      if (put == 0) {
        throw FileWriteFault("cannot write " + path_ + ": " + Reason(ENOSPC),
                             done);
      }
      done += static_cast<std::size_t>(put);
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
    ThrowSystemFault<FileOpenFault>("cannot open", path, errno);
  }
  if (S_ISDIR(status.st_mode)) {
    ThrowSystemFault<FileOpenFault>("cannot open", path, EISDIR);
  }
  if (!S_ISREG(status.st_mode)) {
    throw FileOpenFault("cannot open " + path + ": not a regular file");
  }
  int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ThrowSystemFault<FileOpenFault>("cannot open", path, errno);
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
  if (descriptor < 0)
    ThrowSystemFault<FileOpenFault>("cannot open", path, errno);
  return AdoptRegularFile(descriptor, path);
}

std::unique_ptr<OutputFile> PosixFileSystem::CreateOutputFile(
    const std::string& path) {
  return CreatePosixOutputFile(path);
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
  ThrowSystemFault<FileOpenFault>("cannot examine", path, errno);
}

}  // namespace

bool PosixFileSystem::SameFile(const std::string& a, const std::string& b) {
  const auto identityOfA = IdentityOf(a);
  const auto identityOfB = IdentityOf(b);
  return identityOfA && identityOfB && *identityOfA == *identityOfB;
}

}  // namespace kv
