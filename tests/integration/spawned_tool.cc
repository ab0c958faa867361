// SPDX-License-Identifier: GPL-2.0-or-later
#include "spawned_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>

// Runs the tool as a child process, waits for it to end, and gathers its exit and its output,
// which comes back through files, not pipes.
extern char** environ;

namespace kv {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

ToolResult SpawnTool(std::vector<std::string> words, const fs::path& folder,
                     const fs::path& outputPath, const fs::path& errorPath,
                     const std::vector<std::string>& runner) {
  words.insert(words.begin(), KV_BINARY);
  words.insert(words.begin(), runner.begin(), runner.end());
  std::vector<char*> argv;
  // argv points into the strings of words, so words must stay unchanged until the spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The opens below happen after this change of folder, while ReadFile runs in the parent's, so
  // both paths must be absolute.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  ToolResult result;
  const int spawned =
      posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return result;
  int waitStatus = 0;
  waitpid(pid, &waitStatus, 0);
  // A SIGKILL gives status -1 and signal 9; exit code 2 gives status 2 and signal 0.
  result.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
  result.signal = WIFSIGNALED(waitStatus) ? WTERMSIG(waitStatus) : 0;
  // /dev/full yields NUL bytes without end, so reading it would never finish.
  if (fs::is_regular_file(outputPath)) result.output = ReadFile(outputPath);
  result.errors = ReadFile(errorPath);
  return result;
}

}  // namespace kv
