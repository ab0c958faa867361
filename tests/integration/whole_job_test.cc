#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/walk_oracle.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

struct JobResult {
  int status = -1;
  std::string screen;  // the 25 lines printed at the exit prompt
};

// Runs the built tool with no terminal, as a script would.
JobResult RunTool(const std::string& arguments) {
  const std::string command =
      std::string(KV_BINARY) + " " + arguments + " </dev/null 2>&1";
  JobResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    result.screen.append(buffer, got);
  }
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

class WholeJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory =
        fs::temp_directory_path() /
        ("kvellan6-job-" + std::to_string(getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(directory);
  }
  void TearDown() override { fs::remove_all(directory); }

  // Copies the WAD, runs the job on the copy and checks every change.
  JobResult RandomizeCopy(const fs::path& wad, const std::string& switches) {
    const fs::path copy = directory / "copy.wad";
    fs::copy_file(wad, copy, fs::copy_options::overwrite_existing);
    const std::string before = ReadFile(copy);
    const std::string commandTail = switches + " " + copy.string();
    JobResult result = RunTool(commandTail);
    const std::string after = ReadFile(copy);
    EXPECT_EQ(result.status, 0) << result.screen;
    EXPECT_TRUE(after != before) << "nothing was rewritten";
    const auto damage = testing::FindDamage(before, after, commandTail);
    EXPECT_FALSE(damage) << *damage;
    return result;
  }

  fs::path directory;
};

class FreedoomJobTest : public WholeJobTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(FreedoomJobTest, AllLevelsChangeOnlyByWholeSubstitutions) {
  const fs::path wad = fs::path("/usr/share/games/doom") / GetParam();
  if (!fs::exists(wad)) {
    GTEST_SKIP() << wad << " is missing; install Debian's freedoom package";
  }
  const JobResult result = RandomizeCopy(wad, "-LS11 -LE39");
  EXPECT_NE(result.screen.find("PRESS ANY KEY TO EXIT"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Freedoom, FreedoomJobTest,
                         ::testing::Values("freedoom1.wad", "freedoom2.wad"),
                         [](const auto& info) {
                           return std::string(info.param).substr(0, 9);
                         });

TEST_F(WholeJobTest, DemoWadIsRandomizedLevelByLevel) {
  const fs::path demo = directory / "demo.wad";
  const std::string make = std::string(KV_DEMO_WAD_MAKER) + " " + demo.string();
  ASSERT_EQ(std::system(make.c_str()), 0);
  RandomizeCopy(demo, "-LS11 -LE39");
  RandomizeCopy(demo, "-LS23 -LE34");
}

}  // namespace
}  // namespace kv
