// SPDX-License-Identifier: GPL-2.0-or-later
#include "terminal/wait_until.h"

#include <thread>

namespace kv::testing {

// Polls on the steady clock, testing the condition before the deadline: even a zero limit gets one
// check, and a slow condition can overrun it.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace kv::testing
