// SPDX-License-Identifier: GPL-2.0-or-later
// An OUT that the rename may not replace: another user's file in a sticky
// folder (1777, as /tmp) that is not the user's either. The built tool runs
// as nobody, and is refused before it writes a byte; where the rename is
// allowed, OUT is replaced as mv replaces a file.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "spawned_tool.h"
#include "support/scratch_directory.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr char kSetpriv[] = "/usr/bin/setpriv";
constexpr char kPrlimit[] = "/usr/bin/prlimit";
constexpr char kEarlierOutput[] = "the PWAD of an earlier run";

class StickyFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) {
      GTEST_SKIP() << "needs root, to make files of two users";
    }
    if (::access(kSetpriv, X_OK) != 0 || ::access(kPrlimit, X_OK) != 0) {
      GTEST_SKIP() << "without " << kSetpriv << " and " << kPrlimit
                   << " (Debian package util-linux) to run as nobody";
    }
    const passwd* user = ::getpwnam("nobody");
    const group* users = ::getgrnam("nogroup");
    if (user == nullptr || users == nullptr) {
      GTEST_SKIP() << "no user nobody and group nogroup to run as";
    }
    nobody = user->pw_uid;
    nogroup = users->gr_gid;
    // nobody reaches the folder and reads the WAD.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read |
                                fs::perms::others_exec);
    // More than the limit on what a refused run may write: a run refused
    // only at the rename would be stopped by it first.
    const std::string wad =
        testing::WadBuilder()
            .AddLump("E1M1", "")
            .AddLump("THINGS", std::string(256 * 1024, '\0'))
            .AddLump("SIDEDEFS", testing::SidedefsLump({{.upper = "STARTAN3"}}))
            .Build();
    std::ofstream(folder / "game.wad", std::ios::binary) << wad;
    fs::permissions(folder / "game.wad", fs::perms::owner_read |
                                             fs::perms::owner_write |
                                             fs::perms::others_read);
  }

  // A folder of mode 1777 (sticky) or 0777, owned by root or by nobody.
  fs::path Folder(const std::string& name, bool sticky, bool nobodys) {
    fs::create_directory(folder / name);
    fs::permissions(
        folder / name,
        fs::perms::all | (sticky ? fs::perms::sticky_bit : fs::perms::none));
    if (nobodys) Chown(folder / name);
    return folder / name;
  }

  void Chown(const fs::path& path) {
    ASSERT_EQ(::lchown(path.c_str(), nobody, nogroup), 0) << path;
  }

  // Runs the tool in the folder as nobody, its output to OUT; a run
  // expected to be refused may write no more than 64 KiB to any file. The
  // limit is set first, while still root: setpriv starts the tool with
  // root's reach of the build tree, which a program it started as nobody
  // would lack where the tree lies in a folder only root may enter.
  ToolResult RunAsNobody(const std::string& output, bool limited) {
    std::vector<std::string> runner = {
        kSetpriv, "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
    if (limited) runner.insert(runner.begin(), {kPrlimit, "--fsize=65536"});
    return SpawnTool({"-o", output, "-LS11", "-LE11", "game.wad"}, folder,
                     streams / "stdout", streams / "stderr", runner);
  }

  const testing::ScratchDirectory scratch{"kvellan6-sticky"};
  const testing::ScratchDirectory streamsDirectory{"kvellan6-sticky-streams"};
  const fs::path& folder = scratch.path();
  const fs::path& streams = streamsDirectory.path();
  uid_t nobody = 0;
  gid_t nogroup = 0;
};

TEST_F(StickyFolderTest, AnotherUsersOutputThereIsRefusedBeforeAnyWrite) {
  struct Case {
    const char* what;
    std::string output;
    bool refused;
  };
  const fs::path sticky = Folder("sticky", true, false);
  const fs::path nobodys = Folder("nobodys", true, true);
  const fs::path open = Folder("open", false, false);
  // root's file, nobody's file, and a link of root's to nobody's file: the
  // link is what the rename replaces.
  std::ofstream(sticky / "roots.wad") << kEarlierOutput;
  std::ofstream(sticky / "nobodys.wad") << kEarlierOutput;
  Chown(sticky / "nobodys.wad");
  fs::create_symlink("nobodys.wad", sticky / "link.wad");
  std::ofstream(nobodys / "roots.wad") << kEarlierOutput;
  std::ofstream(open / "roots.wad") << kEarlierOutput;
  const Case cases[] = {
      {"root's file in root's sticky folder", "sticky/roots.wad", true},
      {"root's link to nobody's file there", "sticky/link.wad", true},
      {"nobody's own file there", "sticky/nobodys.wad", false},
      {"a new file there", "sticky/new.wad", false},
      {"root's file in nobody's sticky folder", "nobodys/roots.wad", false},
      {"root's file in a folder that is not sticky", "open/roots.wad", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path output = folder / c.output;
    const ToolResult run = RunAsNobody(c.output, c.refused);
    if (!c.refused) {
      EXPECT_EQ(run.status, 0) << run.errors;
      // Replaced as mv replaces a file: the new one is the user's.
      struct stat written {};
      ASSERT_EQ(::lstat(output.c_str(), &written), 0);
      EXPECT_TRUE(S_ISREG(written.st_mode));
      EXPECT_EQ(written.st_uid, nobody);
      EXPECT_EQ(ReadFile(output).rfind("PWAD", 0), 0u);
      continue;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors,
              "kvellan6: CANNOT WRITE OUTPUT FILE: cannot replace " + c.output +
                  ": Operation not permitted (another user's file "
                  "in a sticky folder)\n");
    EXPECT_NE(run.output.find("Errors: CANNOT WRITE OUTPUT FILE  "),
              std::string::npos)
        << run.output;
    EXPECT_EQ(ReadFile(output), kEarlierOutput);
  }
  EXPECT_TRUE(fs::is_symlink(sticky / "link.wad"));
  EXPECT_EQ(ReadFile(sticky / "nobodys.wad").rfind("PWAD", 0), 0u);
  // Nothing else was left in the folders.
  for (const fs::path& where : {sticky, nobodys, open}) {
    for (const auto& entry : fs::directory_iterator(where)) {
      EXPECT_FALSE(entry.path().filename().string().starts_with("."))
          << entry.path();
    }
  }
}

}  // namespace
}  // namespace kv
