// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix_output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "base/fault.h"
#include "platform/fatal_signals.h"
#include "platform/posix_io.h"

namespace kv {
namespace {

constexpr int kRandomLetters = kTemporaryNameLetters;
// Another process's file of the same name is the only reason to try again,
// and with 62^6 names it is seldom met twice.
constexpr int kNameAttempts = 100;

// Where a new file of path's goes: the folder as open(2) takes it, the
// prefix that makes a path in it, and the file's own name.
struct PathParts {
  std::string folder;
  std::string prefix;
  std::string name;
};

PathParts SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", "", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(0, slash + 1),
          path.substr(slash + 1)};
}

// A rename puts a file in place of a file; over a directory, a device or a
// FIFO it would fail late or, with the rights to, replace /dev/null itself.
void RequireRegularFileOrNothing(const std::string& path,
                                 const std::string& name) {
  if (path.empty()) ThrowOpenFault("cannot write", path, ENOENT);
  if (name.empty() || name == "." || name == "..") {
    ThrowOpenFault("cannot write", path, EISDIR);
  }
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT) return;
    ThrowOpenFault("cannot write", path, errno);
  }
  if (!S_ISREG(status.st_mode)) {
    ThrowNotARegularFile("cannot write", path, status.st_mode);
  }
}

// Whether the process may replace any user's file in a sticky folder, as
// root may (CAP_FOWNER). Where the system does not tell, the rename
// decides.
bool MayReplaceAnyonesFile() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, sets) != 0) return true;
  return (sets[CAP_FOWNER / 32].effective & (1u << (CAP_FOWNER % 32))) != 0;
}

// In a sticky folder (mode 1777, as /tmp) only the owner of a file, the
// owner of the folder or root may rename over it; the rename is the last
// step, so another user's file there would be refused only once the whole
// PWAD is written. The entry itself is what a rename replaces, so a
// symbolic link counts by its own owner.
void RequireReplaceable(const std::string& path, const std::string& folder) {
  struct stat entry {};
  struct stat parent {};
  if (::lstat(path.c_str(), &entry) != 0) return;  // nothing to replace
  // A folder that cannot be examined is refused as the file is created.
  if (::stat(folder.c_str(), &parent) != 0) return;
  if ((parent.st_mode & S_ISVTX) == 0) return;
  const uid_t user = ::geteuid();
  if (entry.st_uid == user || parent.st_uid == user) return;
  if (MayReplaceAnyonesFile()) return;
  const std::string reason =
      SystemReason(EPERM) + " (another user's file in a sticky folder)";
  throw FileOpenFault("cannot replace " + path + ": " + reason, reason);
}

// Letters that no other run is likely to draw: O_EXCL, not the draw, is what
// keeps another file from being taken over.
std::string RandomLetters() {
  static std::uint64_t counter = 0;
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::uint64_t state = static_cast<std::uint64_t>(now.tv_nsec) ^
                        static_cast<std::uint64_t>(now.tv_sec) << 30 ^
                        static_cast<std::uint64_t>(::getpid()) << 40 ^
                        ++counter * 0x9e3779b97f4a7c15u;
  // splitmix64's finaliser, so that close seeds give unlike names.
  state = (state ^ (state >> 30)) * 0xbf58476d1ce4e5b9u;
  state = (state ^ (state >> 27)) * 0x94d049bb133111ebu;
  state ^= state >> 31;
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string letters;
  for (int i = 0; i < kRandomLetters; ++i) {
    letters += kLetters[state % (sizeof kLetters - 1)];
    state /= sizeof kLetters - 1;
  }
  return letters;
}

// Blocks every signal that can be blocked for the life of a scope, so that a
// fatal signal's undo never sees the temporary file half made or half gone.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &previous_);
  }
  ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

// Whether open(2) said that the folder's file system, or the kernel, makes
// no unnamed files; a kernel without O_TMPFILE takes it for a folder opened
// for writing.
bool MakesNoUnnamedFiles(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

class PosixOutputFile : public OutputFile {
 public:
  PosixOutputFile(const std::string& path, TemporaryKind kind)
      : path_(path),
        parts_(SplitPath(path)),
        temporaryStart_(parts_.prefix + TemporaryNamePrefix(parts_.name)) {
    RequireRegularFileOrNothing(path_, parts_.name);
    RequireReplaceable(path_, parts_.folder);
    // Known before anything is written: the file needs a temporary name
    // in the end, however it is made.
    if (temporaryStart_.size() + kRandomLetters >= sizeof temporaryPath_) {
      ThrowOpenFault("cannot write", path_, ENAMETOOLONG);
    }
    if (kind == TemporaryKind::kUnnamedWherePossible) CreateUnnamed();
    if (descriptor_ < 0) CreateTemporary();
  }

  ~PosixOutputFile() override {
    if (descriptor_ >= 0) ::close(descriptor_);
    SignalsBlocked blocked;
    RemoveTemporary(this);
  }

  void WriteAt(std::uint64_t offset,
               std::span<const std::uint8_t> data) override {
    RequireNotCommitted();
    WriteAllAt(descriptor_, path_, offset, data);
  }

  void Commit() override {
    RequireNotCommitted();
    committed_ = true;
    // Flushed before it is put in place: otherwise a crash soon after could
    // leave the new name on a file whose bytes never reached the disk.
    while (::fsync(descriptor_) != 0) {
      if (errno != EINTR)
        ThrowSystemFault<FileWriteFault>("cannot write", path_, errno);
    }
    if (unnamed_) {
      // Its name in /proc, which links it, lives as long as the descriptor.
      PutUnnamedInPlace();
      CloseDescriptor();
    } else {
      // Closed first, for any error the system kept until then.
      CloseDescriptor();
      Rename();
    }
    SyncFolder();
  }

 private:
  // Runs inside a signal handler too: only async-signal-safe calls.
  static void RemoveTemporary(void* context) {
    auto* file = static_cast<PosixOutputFile*>(context);
    if (file->temporaryExists_) ::unlink(file->temporaryPath_);
    file->temporaryExists_ = 0;
  }

  // A file in the folder with no name at all, which the system removes
  // however the run ends, SIGKILL and a crash included; it gets a name only
  // once it is whole. Where the folder cannot hold one, nothing is made and
  // the named temporary file stands in.
  void CreateUnnamed() {
    do {
      // 0666, so that the file gets what the umask gives a new file, as
      // every file a shell redirection makes does.
      descriptor_ = ::open(parts_.folder.c_str(),
                           O_TMPFILE | O_WRONLY | O_CLOEXEC | O_NOCTTY, 0666);
    } while (descriptor_ < 0 && errno == EINTR);
    if (descriptor_ < 0) {
      if (MakesNoUnnamedFiles(errno)) return;
      ThrowOpenFault("cannot create a file in", parts_.folder, errno);
    }
    // The name comes through /proc/self/fd, which must be there to give it;
    // without it the file could not be put in place.
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor_);
    struct stat linked {};
    struct stat opened {};
    if (link.size() < sizeof procLink_ && ::stat(link.c_str(), &linked) == 0 &&
        ::fstat(descriptor_, &opened) == 0 && linked.st_dev == opened.st_dev &&
        linked.st_ino == opened.st_ino) {
      std::memcpy(procLink_, link.c_str(), link.size() + 1);
      unnamed_ = true;
      return;
    }
    ::close(descriptor_);
    descriptor_ = -1;
  }

  // The file is whole. Where nothing stands at the path it is linked there
  // at once, and never has a temporary name; a file there, which a link
  // does not replace, is replaced by a rename from a temporary name given
  // just before it. No signal's undo comes between the two, and a SIGKILL
  // there leaves the whole file under that name.
  void PutUnnamedInPlace() {
    SignalsBlocked blocked;
    int linked;
    do {
      linked = LinkUnnamedAs(path_.c_str());
    } while (linked != 0 && errno == EINTR);
    if (linked == 0) return;
    if (errno != EEXIST) {
      ThrowSystemFault<FileWriteFault>("cannot put in place", path_, errno);
    }
    NameUnnamed();
    Rename();
  }

  // Gives the unnamed file its temporary name beside the path.
  void NameUnnamed() {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      ChooseTemporaryPath();
      int linked;
      int error;
      {
        SignalsBlocked blocked;
        linked = LinkUnnamedAs(temporaryPath_);
        error = errno;
        if (linked == 0) temporaryExists_ = 1;
      }
      if (linked == 0) return;
      if (error != EEXIST && error != EINTR) {
        ThrowSystemFault<FileWriteFault>("cannot put in place", path_, error);
      }
    }
    ThrowSystemFault<FileWriteFault>("cannot put in place", path_, EEXIST);
  }

  // linkat(2)'s result: 0, or -1 with errno; a link never replaces a name.
  int LinkUnnamedAs(const char* name) const {
    return ::linkat(AT_FDCWD, procLink_, AT_FDCWD, name, AT_SYMLINK_FOLLOW);
  }

  // As for any file: on Linux the descriptor is gone even when close fails,
  // and EINTR reports no lost data.
  void CloseDescriptor() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0 && errno != EINTR) {
      ThrowSystemFault<FileWriteFault>("cannot write", path_, errno);
    }
  }

  void CreateTemporary() {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      ChooseTemporaryPath();
      {
        SignalsBlocked blocked;
        // 0666, as for the unnamed file.
        descriptor_ =
            ::open(temporaryPath_,
                   O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (descriptor_ >= 0) temporaryExists_ = 1;
      }
      if (descriptor_ >= 0) return;
      if (errno != EEXIST && errno != EINTR) {
        ThrowOpenFault("cannot create a file in", parts_.folder, errno);
      }
    }
    ThrowOpenFault("cannot create a file in", parts_.folder, EEXIST);
  }

  void ChooseTemporaryPath() {
    const std::string temporary = temporaryStart_ + RandomLetters();
    std::memcpy(temporaryPath_, temporary.c_str(), temporary.size() + 1);
  }

  void Rename() {
    SignalsBlocked blocked;
    if (::rename(temporaryPath_, path_.c_str()) != 0) {
      ThrowSystemFault<FileWriteFault>("cannot put in place", path_, errno);
    }
    temporaryExists_ = 0;
  }

  // The rename lives in the folder: flushed, it survives a crash too.
  void SyncFolder() {
    int folder;
    do {
      folder = ::open(parts_.folder.c_str(),
                      O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    } while (folder < 0 && errno == EINTR);
    if (folder < 0) {
      ThrowSystemFault<FileWriteFault>("cannot flush", parts_.folder, errno);
    }
    int result;
    do {
      result = ::fsync(folder);
    } while (result != 0 && errno == EINTR);
    const int error = errno;
    ::close(folder);
    // EINVAL: a file system that cannot flush folders, where there is
    // nothing more to do.
    if (result != 0 && error != EINVAL) {
      ThrowSystemFault<FileWriteFault>("cannot flush", parts_.folder, error);
    }
  }

  void RequireNotCommitted() const {
    if (committed_) throw Fault("output file " + path_ + " is closed");
  }

  std::string path_;
  PathParts parts_;
  // Every temporary name is this and random letters.
  std::string temporaryStart_;
  int descriptor_ = -1;
  // Written into a file without a name, which gets one at Commit.
  bool unnamed_ = false;
  bool committed_ = false;
  // Kept where the signal handler can read it without allocating.
  char temporaryPath_[PATH_MAX] = {};
  // The unnamed file's name in /proc, which links it into the folder.
  char procLink_[32] = {};
  volatile sig_atomic_t temporaryExists_ = 0;
  // Made before the temporary file exists, and gone only once it is gone
  // (the destructor's body runs before the members go).
  UndoOnFatalSignal undo_{&PosixOutputFile::RemoveTemporary, this};
};

}  // namespace

std::unique_ptr<OutputFile> CreatePosixOutputFile(const std::string& path,
                                                  TemporaryKind kind) {
  return std::make_unique<PosixOutputFile>(path, kind);
}

void RequirePosixOutputFileCanBeMade(const std::string& path) {
  const PathParts parts = SplitPath(path);
  RequireRegularFileOrNothing(path, parts.name);
  RequireReplaceable(path, parts.folder);
  const std::string temporaryStart =
      parts.prefix + TemporaryNamePrefix(parts.name);
  if (temporaryStart.size() + kRandomLetters >= PATH_MAX) {
    ThrowOpenFault("cannot write", path, ENAMETOOLONG);
  }
  // As the effective user, who would make the file: write and search
  // access to the folder, on a file system that is not mounted read-only.
  if (::faccessat(AT_FDCWD, parts.folder.c_str(), W_OK | X_OK, AT_EACCESS) !=
      0) {
    ThrowOpenFault("cannot create a file in", parts.folder, errno);
  }
}

}  // namespace kv
