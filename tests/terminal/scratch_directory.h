// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_TERMINAL_SCRATCH_DIRECTORY_H_
#define KVELLAN6_TESTS_TERMINAL_SCRATCH_DIRECTORY_H_

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "support/scratch_directory.h"

namespace kv::testing {

void WriteFile(const std::filesystem::path& path, std::string_view bytes);
// Nothing when the file is not there.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Checks condition every 20 ms until it holds (true) or limit has passed
// (false), so that a test waits for what it needs and no longer, but never
// for ever.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit);

// The text in single quotes, as sh reads it back byte for byte: every byte
// but NUL may stand between them, control bytes included.
std::string ShellQuote(std::string_view text);

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_TERMINAL_SCRATCH_DIRECTORY_H_
