// SPDX-License-Identifier: GPL-2.0-or-later
#include "tty/descriptor_output.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/fault.h"

namespace kv {

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // Whoever started us may have left the descriptor non-blocking; wait
      // until it takes more rather than spinning.
      pollfd writable{fd, POLLOUT, 0};
      if (poll(&writable, 1, -1) >= 0 || errno == EINTR) continue;
    }
    throw Fault(std::string("cannot write to the terminal: ") +
                std::strerror(errno));
  }
}

}  // namespace kv
