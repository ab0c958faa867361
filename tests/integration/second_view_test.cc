// SPDX-License-Identifier: GPL-2.0-or-later
// The built tool given one file by two paths through two views of its
// folder: the folder itself and a bind view of it by bindfs(1), a FUSE file
// system, which shows each file with the same inode number on a device of
// its own, as NFS does too. Needs FUSE (/dev/fuse) and bindfs (Debian
// package bindfs), and skips where either is missing or no view can be
// mounted.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "spawned_tool.h"
#include "support/scratch_directory.h"
#include "support/wad_builder.h"

extern char** environ;

namespace kv {
namespace {

namespace fs = std::filesystem;
using testing::Sidedef;

constexpr char kBindfs[] = "/usr/bin/bindfs";
constexpr char kFusermount[] = "/usr/bin/fusermount";

// Runs a program with these words, quietly; its exit status, or -1.
int RunQuietly(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One map, and a texture list that gives each of its names others to
// become, so that it may stand as a game too.
std::string MapWad() {
  return testing::WadBuilder("PWAD")
      .AddLevel("MAP01", {Sidedef{.upper = "STARTAN3", .lower = "BROWN1"},
                          Sidedef{}, Sidedef{.middle = "SW1BRN1"}})
      .AddTextureLump(
          "TEXTURE1",
          {"AASTINKY", "STARTAN2", "STARTAN3", "STARG1", "STARG2", "STARG3",
           "BROWN1", "BROWN96", "BROWNGRN", "SW1BRN1", "SW1BRN2", "SW1STON1"})
      .Build();
}

class SecondViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access("/dev/fuse", R_OK | W_OK) != 0 ||
        ::access(kBindfs, X_OK) != 0) {
      GTEST_SKIP() << "needs FUSE (/dev/fuse) and " << kBindfs
                   << " (Debian package bindfs)";
    }
    fs::create_directories(back);
    std::ofstream(back / "maps.wad", std::ios::binary) << MapWad();
    if (!Mount(view, {})) {
      GTEST_SKIP() << "bindfs cannot mount a view of " << back << " here";
    }
  }

  void TearDown() override {
    for (const fs::path& mounted : mounts_) {
      RunQuietly({kFusermount, "-u", "-z", mounted.string()});
    }
  }

  // Mounts a view of back at point with bindfs and the options given.
  bool Mount(const fs::path& point, std::vector<std::string> options) {
    fs::create_directories(point);
    options.insert(options.begin(), kBindfs);
    options.push_back(back.string());
    options.push_back(point.string());
    if (RunQuietly(options) != 0) return false;
    mounts_.push_back(point);
    return true;
  }

  ToolResult Run(std::vector<std::string> words) const {
    words.insert(words.begin(), {"--seed", "12:00:00.00"});
    return SpawnTool(words, scratch, scratch / "stdout", scratch / "stderr");
  }

  std::string Wad() const { return ReadFile(back / "maps.wad"); }

  const testing::ScratchDirectory directory{"kvellan6-view"};
  const fs::path& scratch = directory.path();
  const fs::path back = scratch / "back";
  const fs::path view = scratch / "view";

 private:
  std::vector<fs::path> mounts_;
};

// The view shows the file on another device, with its inode number, size
// and times; a copy, whatever its times, is another file.
TEST_F(SecondViewTest, SameFileKnowsAFileThroughAView) {
  fs::copy_file(back / "maps.wad", back / "copy.wad");
  struct stat original {};
  ASSERT_EQ(::stat((back / "maps.wad").c_str(), &original), 0);
  const struct timespec times[2] = {original.st_atim, original.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, (back / "copy.wad").c_str(), times, 0), 0);
  struct stat seen {};
  ASSERT_EQ(::stat((view / "maps.wad").c_str(), &seen), 0);
  ASSERT_NE(seen.st_dev, original.st_dev) << "the view is no other device";
  PosixFileSystem files;
  const struct {
    fs::path a;
    fs::path b;
    bool same;
  } cases[] = {
      {back / "maps.wad", view / "maps.wad", true},
      {view / "maps.wad", back / "maps.wad", true},
      {back, view, true},
      {back / "maps.wad", view / "copy.wad", false},
      {view / "maps.wad", view / "copy.wad", false},
      {back / "maps.wad", view / "missing.wad", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files.SameFile(c.a.string(), c.b.string()), c.same)
        << c.a << " and " << c.b;
  }
}

// A PWAD or a report renamed over the view's name of the WAD would replace
// the WAD itself: each is refused, and the WAD stays as it was.
TEST_F(SecondViewTest, TheWadThroughAViewIsNoOutputAndNoReport) {
  const std::string wad = Wad();
  const struct {
    std::vector<std::string> words;
    const char* message;
  } cases[] = {
      {{"-o", "view/maps.wad", "--levels", "MAP01", "back/maps.wad"},
       "OUTPUT FILE IS THE WAD ITSELF"},
      {{"-o", "back/maps.wad", "--levels", "MAP01", "view/maps.wad"},
       "OUTPUT FILE IS THE WAD ITSELF"},
      {{"-n", "--report", "view/maps.wad", "--levels", "MAP01",
        "back/maps.wad"},
       "REPORT FILE IS THE WAD ITSELF"},
      {{"--report", "back/maps.wad", "--levels", "MAP01", "view/maps.wad"},
       "REPORT FILE IS THE WAD ITSELF"},
      {{"--iwad", "back/maps.wad", "-o", "view/maps.wad", "--levels", "MAP01",
        "back/copy.wad"},
       "OUTPUT FILE IS THE IWAD"},
      // Where OUT is not there yet, the place it goes to, through the view.
      {{"-o", "back/new.wad", "--report", "view/new.wad", "--levels", "MAP01",
        "back/maps.wad"},
       "REPORT FILE IS THE OUTPUT FILE"},
  };
  fs::copy_file(back / "maps.wad", back / "copy.wad");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words[1] + " " + c.words[2]);
    const ToolResult run = Run(c.words);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, std::string("kvellan6: ") + c.message + "\n");
    EXPECT_TRUE(Wad() == wad) << "the WAD changed";
    EXPECT_FALSE(fs::exists(back / "new.wad"));
  }
  // Another file through the view is written as ever.
  const ToolResult other =
      Run({"-o", "view/copy.wad", "--levels", "MAP01", "back/maps.wad"});
  EXPECT_EQ(other.status, 0) << other.errors;
  EXPECT_TRUE(Wad() == wad);
}

// A view that hands its locks on to the folder beneath (bindfs
// --enable-lock-forwarding): the lock of a run through one name keeps off a
// run through the other, and the game named through the view is read under
// the run's own lock, as the WAD it is, not refused as in use.
TEST_F(SecondViewTest, AViewThatForwardsLocksKeepsRunsApart) {
  const fs::path forwarding = scratch / "forwarding";
  if (!Mount(forwarding, {"--multithreaded", "--enable-lock-forwarding"})) {
    GTEST_SKIP() << "bindfs cannot forward locks here";
  }
  const std::string wad = Wad();
  {
    const int held = ::open((back / "maps.wad").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_SH | LOCK_NB), 0);
    const ToolResult run = Run({"--levels", "MAP01", "forwarding/maps.wad"});
    ::close(held);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "kvellan6: WAD FILE IS IN USE: another program holds a lock on "
              "forwarding/maps.wad\n");
    EXPECT_TRUE(Wad() == wad);
  }
  const ToolResult run = Run(
      {"--iwad", "forwarding/maps.wad", "--levels", "MAP01", "back/maps.wad"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_FALSE(Wad() == wad) << "nothing was rewritten";
}

}  // namespace
}  // namespace kv
