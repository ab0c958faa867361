// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TESTS_INTEGRATION_SPAWNED_TOOL_H_
#define KVELLAN6_TESTS_INTEGRATION_SPAWNED_TOOL_H_

#include <filesystem>
#include <string>
#include <vector>

namespace kv {

// What a run of the built tool left: its exit status (-1 if it did not
// exit), the signal that ended it (0 if none did), and what it wrote to
// standard output and standard error.
struct ToolResult {
  int status = -1;
  int signal = 0;
  std::string output;
  std::string errors;
};

// Runs the built tool in folder with exactly these words after its name, as
// no shell joins or cuts them: standard input from /dev/null, standard
// output into outputPath and standard error into errorPath. The output is
// read back unless outputPath is a device (/dev/full). A runner, if given,
// is the words of a command that runs the tool and its words (a program
// found by its full path first): one that runs it as another user.
ToolResult SpawnTool(std::vector<std::string> words,
                     const std::filesystem::path& folder,
                     const std::filesystem::path& outputPath,
                     const std::filesystem::path& errorPath,
                     const std::vector<std::string>& runner = {});

std::string ReadFile(const std::filesystem::path& path);

}  // namespace kv

#endif  // KVELLAN6_TESTS_INTEGRATION_SPAWNED_TOOL_H_
