#include "platform/posix_io.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/fault.h"

namespace kv {

std::string SystemReason(int error) {
  return std::error_code(error, std::generic_category()).message();
}

void WriteAllAt(int descriptor, const std::string& path, std::uint64_t offset,
                std::span<const std::uint8_t> data) {
  auto fail = [&](int error, std::size_t done) {
    throw FileWriteFault("cannot write " + path + ": " + SystemReason(error),
                         done);
  };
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
    done += static_cast<std::size_t>(put);
  }
}

}  // namespace kv
