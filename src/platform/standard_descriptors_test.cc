// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kv {
namespace {

// What a child found, as its exit status: 0 when all was as it should be.
enum Finding {
  kAsItShouldBe = 0,
  kStillClosed,
  kNotDevNull,
  kWrongAccess,
  kOpenOneChanged,
  kPipeTookAStandardNumber,
  kFaulted,
};

bool IsDevNull(int descriptor) {
  struct stat status {};
  struct stat devNull {};
  return ::fstat(descriptor, &status) == 0 &&
         ::stat("/dev/null", &devNull) == 0 && S_ISCHR(status.st_mode) &&
         status.st_rdev == devNull.st_rdev;
}

// Runs in a child: the descriptors of `closed` are closed, the others are
// ends of a pipe, which must stay as they are.
[[noreturn]] void CheckWithClosed(const std::vector<int>& closed) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) ::_exit(kFaulted);
  for (int descriptor : {0, 1, 2}) {
    ::dup2(pipeEnds[descriptor == 0 ? 0 : 1], descriptor);
  }
  for (int descriptor : closed) ::close(descriptor);
  try {
    OpenClosedStandardDescriptors();
  } catch (...) {
    ::_exit(kFaulted);
  }
  for (int descriptor : {0, 1, 2}) {
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0) ::_exit(kStillClosed);
    const bool wasClosed =
        std::find(closed.begin(), closed.end(), descriptor) != closed.end();
    if (wasClosed != IsDevNull(descriptor)) {
      ::_exit(wasClosed ? kNotDevNull : kOpenOneChanged);
    }
    const int access = descriptor == 0 ? O_RDONLY : O_WRONLY;
    if ((flags & O_ACCMODE) != access) ::_exit(kWrongAccess);
  }
  // What the program opens later, the terminal's event pipe among it,
  // never lands on a standard descriptor.
  int later[2];
  if (::pipe(later) != 0) ::_exit(kFaulted);
  if (later[0] <= 2 || later[1] <= 2) ::_exit(kPipeTookAStandardNumber);
  ::_exit(kAsItShouldBe);
}

TEST(OpenClosedStandardDescriptors, PutsDevNullWhereOneIsClosed) {
  const std::vector<std::vector<int>> cases = {{},     {0},    {1},      {2},
                                               {0, 2}, {1, 2}, {0, 1, 2}};
  for (const std::vector<int>& closed : cases) {
    std::string name;
    for (int descriptor : closed) name += std::to_string(descriptor);
    SCOPED_TRACE("closed: " + name);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) CheckWithClosed(closed);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kAsItShouldBe);
  }
}

}  // namespace
}  // namespace kv
