// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_TERMINAL_WAIT_UNTIL_H_
#define KVELLAN6_TESTS_TERMINAL_WAIT_UNTIL_H_

#include <chrono>
#include <functional>

namespace kv::testing {

// Checks condition every 20 ms until it holds (true) or limit has passed
// (false), so that a test waits for what it needs and no longer, but never
// for ever.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit);

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_TERMINAL_WAIT_UNTIL_H_
