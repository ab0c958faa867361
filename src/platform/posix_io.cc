// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/fault.h"

namespace kv {

// Turns system errors into faults whose text names the path and the reason, and builds a write of
// a whole buffer on them. An open fault also carries its reason separately, a write fault the
// count of bytes already written.
std::string SystemReason(int error) {
  return std::error_code(error, std::generic_category()).message();
}

void ThrowOpenFault(const std::string& doing, const std::string& path,
                    int error) {
  const std::string reason = SystemReason(error);
  // ENOENT leaves the separate reason empty; the message still has the system's words.
  throw FileOpenFault(doing + " " + path + ": " + reason,
                      error == ENOENT ? std::string() : reason);
}

void ThrowNotARegularFile(const std::string& doing, const std::string& path,
                          mode_t mode) {
  // A directory opened read-only is caught only after the open, so EISDIR gives it the words a
  // read-write open fails with.
  if (S_ISDIR(mode)) ThrowOpenFault(doing, path, EISDIR);
  std::string reason = "not a regular file";
  if (S_ISFIFO(mode)) {
    reason += " (a FIFO)";
  } else if (S_ISCHR(mode)) {
    reason += " (a character device)";
  } else if (S_ISBLK(mode)) {
    reason += " (a block device)";
  } else if (S_ISSOCK(mode)) {
    reason += " (a socket)";
  }
  throw FileOpenFault(doing + " " + path + ": " + reason, reason);
}

void WriteAllAt(int descriptor, const std::string& path, std::uint64_t offset,
                std::span<const std::uint8_t> data) {
  auto fail = [&](int error, std::size_t done) {
    throw FileWriteFault("cannot write " + path + ": " + SystemReason(error),
                         done);
  };
  // Testing offset first keeps the subtraction from wrapping.
  if (offset > kMaxFileOffset || data.size() > kMaxFileOffset - offset) {
    fail(EFBIG, 0);
  }
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t put =
        ::pwrite(descriptor, data.data() + done, data.size() - done,
                 static_cast<off_t>(offset + done));
    if (put < 0) {
      if (errno == EINTR) continue;
      fail(errno, done);
    }
    // A write that makes no progress would loop for ever; the system only
    // does it when the device can take no more.
    if (put == 0) fail(ENOSPC, done);
    // After a short write the rest follows: 4 of 10 bytes taken at offset 100 leave 6 for offset
    // 104.
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace kv
