// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "base/fault.h"
#include "platform/posix_io.h"

namespace kv {

namespace {

bool IsClosed(int descriptor) {
  return ::fcntl(descriptor, F_GETFD) < 0 && errno == EBADF;
}

}  // namespace

void OpenClosedStandardDescriptors() {
  for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (!IsClosed(descriptor)) continue;
    // Every lower one is open by now, so the number open takes, the lowest
    // free one, is this one.
    const int access = descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY;
    int opened;
    do {
      opened = ::open("/dev/null", access | O_NOCTTY);
    } while (opened < 0 && errno == EINTR);
    if (opened < 0) {
      throw Fault("cannot open /dev/null: " + SystemReason(errno));
    }
  }
}

}  // namespace kv
