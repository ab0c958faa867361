// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_TERMINAL_FILE_CONTENTS_H_
#define KVELLAN6_TESTS_TERMINAL_FILE_CONTENTS_H_

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kv::testing {

// Makes the file hold bytes, and nothing else.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
// Nothing when the file is not there.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

}  // namespace kv::testing

#endif  // KVELLAN6_TESTS_TERMINAL_FILE_CONTENTS_H_
