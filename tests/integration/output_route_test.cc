// SPDX-License-Identifier: GPL-2.0-or-later
// The built tool writing PWADs (-o) on a real file system: the Freedoom
// WADs read where Debian installs them and never changed, the WAD itself
// refused under every name a folder can give it, a read-only WAD in a
// read-only folder, a run killed while it writes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "spawned_tool.h"
#include "support/scratch_directory.h"
#include "support/summary_line.h"
#include "support/wad_builder.h"
#include "support/walk_oracle.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using testing::SeedAtTheEndOf;

class OutputRouteTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(wads); }
  // A test may leave the folder read-only, and its files could then not be
  // removed.
  void TearDown() override {
    fs::permissions(wads, fs::perms::owner_all, fs::perm_options::add);
  }

  // Runs the tool in the folder of WADs with exactly these words after its
  // name, standard input from /dev/null; its standard streams are kept
  // outside that folder.
  ToolResult Run(std::vector<std::string> words) {
    return SpawnTool(std::move(words), wads, scratch / "stdout",
                     scratch / "stderr");
  }

  std::set<std::string> NamesInWads() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(wads)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  const testing::ScratchDirectory directory{"kvellan6-output"};
  const fs::path& scratch = directory.path();
  const fs::path wads = scratch / "wads";
};

// The first SIDEDEFS after the last marker of that name.
const testing::BuiltLump& SidedefsAfter(
    const std::vector<testing::BuiltLump>& lumps, const std::string& marker) {
  std::size_t at = lumps.size();
  for (std::size_t i = 0; i < lumps.size(); ++i) {
    if (lumps[i].name == marker) at = i;
  }
  while (at < lumps.size() && lumps[at].name != "SIDEDEFS") ++at;
  if (at == lumps.size()) throw std::logic_error("no SIDEDEFS for " + marker);
  return lumps[at];
}

struct FreedoomRoute {
  const char* wad;
  const char* switches;
  int levels;
};

void PrintTo(const FreedoomRoute& route, std::ostream* os) { *os << route.wad; }

class FreedoomRouteTest : public OutputRouteTest,
                          public ::testing::WithParamInterface<FreedoomRoute> {
};

// Read where Debian installs it, which only root may write: the WAD is not
// changed, and the PWAD holds every level's map, walked as in place.
TEST_P(FreedoomRouteTest, EveryMapGoesToThePwadAndTheWadStaysAsItWas) {
  const fs::path wad = fs::path("/usr/share/games/doom") / GetParam().wad;
  if (!fs::exists(wad)) {
    GTEST_SKIP() << wad << " is missing; install Debian's freedoom package";
  }
  const std::string before = ReadFile(wad);
  const ToolResult run =
      Run({"-o", "random.wad", GetParam().switches, wad.string()});
  ASSERT_EQ(run.status, 0) << run.errors;
  // Standard error says one line: the seed.
  EXPECT_NE(SeedAtTheEndOf(run.errors), "") << run.errors;
  EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
  EXPECT_NE(run.output.find("PRESS ANY KEY TO EXIT"), std::string::npos);
  EXPECT_TRUE(ReadFile(wad) == before) << "the WAD changed";
  EXPECT_EQ(NamesInWads(), std::set<std::string>{"random.wad"});

  const std::string pwad = ReadFile(wads / "random.wad");
  const std::string commandTail =
      std::string(GetParam().switches) + " " + wad.string();
  const auto damage = testing::FindOutputDamage(before, pwad, commandTail);
  EXPECT_FALSE(damage) << *damage;
  // Each map's SIDEDEFS differs from the one its marker has in the WAD.
  int rewritten = 0;
  std::string marker;
  const auto original = testing::ReadDirectoryOf(before);
  for (const testing::BuiltLump& lump : testing::ReadDirectoryOf(pwad)) {
    if ((lump.name.size() == 4 && lump.name[0] == 'E' && lump.name[2] == 'M') ||
        (lump.name.size() == 5 && lump.name.rfind("MAP", 0) == 0)) {
      marker = lump.name;
    }
    if (lump.name != "SIDEDEFS") continue;
    const testing::BuiltLump& own = SidedefsAfter(original, marker);
    rewritten +=
        pwad.compare(lump.offset, lump.size, before, own.offset, own.size) != 0;
  }
  EXPECT_EQ(rewritten, GetParam().levels);
  EXPECT_LT(pwad.size(), before.size());
}

INSTANTIATE_TEST_SUITE_P(
    Freedoom, FreedoomRouteTest,
    ::testing::Values(FreedoomRoute{"freedoom1.wad", "-LS11 -LE49", 36},
                      FreedoomRoute{"freedoom2.wad", "-LS11 -LE45", 32}),
    [](const auto& info) { return std::string(info.param.wad).substr(0, 9); });

// A run without --seed, and its repeat with the seed it named, into another
// OUT: the two PWADs are the same to the byte, their origin lumps included.
TEST_F(OutputRouteTest, ARepeatWithTheSeedNamedWritesTheSameBytes) {
  const fs::path wad = "/usr/share/games/doom/freedoom2.wad";
  if (!fs::exists(wad)) {
    GTEST_SKIP() << wad << " is missing; install Debian's freedoom package";
  }
  const ToolResult first =
      Run({"--same-size", "-o", "first.wad", "--levels", "all", wad.string()});
  ASSERT_EQ(first.status, 0) << first.errors;
  const std::string seed = SeedAtTheEndOf(first.errors);
  ASSERT_NE(seed, "") << first.errors;
  const ToolResult repeat =
      Run({"--same-size", "--seed", seed, "-o", "repeat.wad", "--levels", "all",
           wad.string()});
  ASSERT_EQ(repeat.status, 0) << repeat.errors;

  const std::string one = ReadFile(wads / "first.wad");
  const std::string other = ReadFile(wads / "repeat.wad");
  const auto [differs, _] =
      std::mismatch(one.begin(), one.end(), other.begin(), other.end());
  EXPECT_TRUE(one == other)
      << "they differ from byte " << (differs - one.begin());
  EXPECT_NE(one.find("\nseed: " + seed + "\noptions: --same-size\n"),
            std::string::npos);
}

// The same file by the same path, another path, a hard link or a symbolic
// link: refused before anything is written, whatever the name says.
TEST_F(OutputRouteTest, TheWadItselfIsRefusedUnderEveryName) {
  const std::string wad =
      testing::WadBuilder()
          .AddLevel("E1M1", {testing::Sidedef{0, 0, "STARTAN3"}})
          .Build();
  std::ofstream(wads / "game.wad", std::ios::binary) << wad;
  fs::create_hard_link(wads / "game.wad", wads / "hard.wad");
  fs::create_symlink("game.wad", wads / "soft.wad");
  fs::create_directory_symlink(".", wads / "here");
  const std::set<std::string> names = NamesInWads();
  for (const std::string& output : std::vector<std::string>{
           "game.wad", "./game.wad", (wads / "game.wad").string(),
           "here/game.wad", "hard.wad", "soft.wad"}) {
    SCOPED_TRACE(output);
    const ToolResult run = Run({"-o", output, "-LS11", "-LE11", "game.wad"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "kvellan6: OUTPUT FILE IS THE WAD ITSELF\n");
    EXPECT_TRUE(ReadFile(wads / "game.wad") == wad);
    EXPECT_EQ(NamesInWads(), names);
  }
}

// A WAD without write access, in a folder without it, is only read; the
// PWAD goes to a folder that takes it, with the permissions a new file
// gets.
TEST_F(OutputRouteTest, AReadOnlyWadInAReadOnlyFolderIsRead) {
  const std::string wad =
      testing::WadBuilder()
          .AddLevel("MAP01", {testing::Sidedef{0, 0, "STARTAN3"}})
          .Build();
  std::ofstream(wads / "game.wad", std::ios::binary) << wad;
  fs::permissions(wads / "game.wad", fs::perms::owner_read);
  fs::permissions(wads, fs::perms::owner_read | fs::perms::owner_exec);
  const fs::path output = scratch / "random.wad";
  const ToolResult run =
      Run({"--output=" + output.string(), "-LS11", "-LE11", "game.wad"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(ReadFile(wads / "game.wad") == wad);
  const std::string pwad = ReadFile(output);
  const auto damage =
      testing::FindOutputDamage(wad, pwad, "-LS11 -LE11 game.wad");
  EXPECT_FALSE(damage) << *damage;
}

// A WAD of one level whose THINGS lump is size bytes of a hole: copying it
// into the PWAD takes a while, and the WAD takes no room on the disk.
void WriteSparseWad(const fs::path& path, std::uint32_t size) {
  const auto number = [](std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
  };
  const auto entry = [&](std::uint32_t offset, std::uint32_t length,
                         std::string name) {
    name.resize(8, '\0');
    return number(offset) + number(length) + name;
  };
  std::string sidedef(30, '\0');
  sidedef.replace(4, 1, "-");
  sidedef.replace(12, 1, "-");
  sidedef.replace(20, 8, "STARTAN3");
  const std::uint32_t sidedefs = 12 + size;
  std::ofstream out(path, std::ios::binary);
  out << "IWAD" << number(3) << number(sidedefs + 30);
  out.seekp(sidedefs);
  out << sidedef << entry(0, 0, "E1M1") << entry(12, size, "THINGS")
      << entry(sidedefs, 30, "SIDEDEFS");
}

// The PWAD's size is known from the WAD's directory: a map whose THINGS
// holds 2.2 GB (of a hole) is refused before the PWAD's file is created. A
// limit on the size of the files the run may write shows that it writes
// nothing: a write past it would end the run with SIGXFSZ.
TEST_F(OutputRouteTest, APwadPastTwoGibibytesIsRefusedBeforeAnythingIsWritten) {
  constexpr char kPrlimit[] = "/usr/bin/prlimit";
  if (::access(kPrlimit, X_OK) != 0) {
    GTEST_SKIP() << "without " << kPrlimit << " (Debian package util-linux)";
  }
  WriteSparseWad(wads / "huge.wad", 2'200'000'000u);
  const ToolResult run = SpawnTool(
      {"-o", "random.wad", "-LS11", "-LE11", "huge.wad"}, wads,
      scratch / "stdout", scratch / "stderr", {kPrlimit, "--fsize=1048576"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors, "kvellan6: OUTPUT FILE IS TOO LARGE\n");
  EXPECT_EQ(NamesInWads(), std::set<std::string>{"huge.wad"});
}

// Where the tool's open descriptors lead, as /proc shows them: a file
// without a name shows as "FOLDER/#INODE (deleted)".
std::vector<std::string> OpenFilesOf(pid_t pid) {
  std::vector<std::string> targets;
  std::error_code error;
  const fs::path descriptors = "/proc/" + std::to_string(pid) + "/fd";
  for (const auto& entry : fs::directory_iterator(descriptors, error)) {
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (!error) targets.push_back(target.string());
  }
  return targets;
}

// Starts the built tool in folder with these words, its standard streams
// on /dev/null.
pid_t StartTool(const fs::path& folder, std::vector<std::string> words) {
  words.insert(words.begin(), KV_BINARY);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int devNull = ::open("/dev/null", O_RDWR);
    for (int descriptor : {0, 1, 2}) ::dup2(devNull, descriptor);
    if (::chdir(folder.c_str()) == 0) ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// Looks, as often as it can, for the file that the run writes its PWAD
// into: an open file in folder other than the WAD. Nothing when the run
// ends first, or takes more than ten seconds to begin.
std::optional<std::string> AwaitPwadBegun(pid_t pid, const fs::path& folder,
                                          const std::string& wad) {
  const std::string prefix = fs::canonical(folder).string() + "/";
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    for (const std::string& target : OpenFilesOf(pid)) {
      if (target.starts_with(prefix) && target != prefix + wad) return target;
    }
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return std::nullopt;
  }
  return std::nullopt;
}

// Killed while it writes the PWAD, the run leaves no file at all: the PWAD
// is written into a file without a name, which goes with the process.
TEST_F(OutputRouteTest, ASigkillWhileThePwadIsWrittenLeavesNothing) {
  WriteSparseWad(wads / "big.wad", 64u << 20);
  const pid_t pid =
      StartTool(wads, {"-o", "random.wad", "-LS11", "-LE11", "big.wad"});
  ASSERT_GE(pid, 0);
  const std::optional<std::string> written =
      AwaitPwadBegun(pid, wads, "big.wad");
  const std::set<std::string> namesWhileWritten = NamesInWads();
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(written) << "the run ended before it could be seen writing";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the run ended before it could be killed";
  EXPECT_TRUE(written->ends_with(" (deleted)")) << *written;
  EXPECT_EQ(namesWhileWritten, std::set<std::string>{"big.wad"});
  EXPECT_EQ(NamesInWads(), std::set<std::string>{"big.wad"});
}

// A run that writes a PWAD from the WAD holds it, shared, until the PWAD
// is whole: a run in place, started while the first is stopped in the
// middle of its copy, is refused at once and writes nothing, and the first
// goes on to the end; another run into a PWAD reads the WAD beside it.
TEST_F(OutputRouteTest, ARunInPlaceIsRefusedWhileAPwadIsWrittenFromTheWad) {
  WriteSparseWad(wads / "big.wad", 64u << 20);
  const std::string before = ReadFile(wads / "big.wad");
  const pid_t pid =
      StartTool(wads, {"-o", "random.wad", "-LS11", "-LE11", "big.wad"});
  ASSERT_GE(pid, 0);
  const bool begun = AwaitPwadBegun(pid, wads, "big.wad").has_value();
  ::kill(pid, SIGSTOP);
  const ToolResult inPlace = Run({"-LS11", "-LE11", "big.wad"});
  const ToolResult beside = Run(
      {"-o", (scratch / "beside.wad").string(), "-LS11", "-LE11", "big.wad"});
  ::kill(pid, SIGCONT);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(begun) << "the run ended before it could be seen writing";
  EXPECT_EQ(inPlace.status, 1);
  EXPECT_EQ(inPlace.errors,
            "kvellan6: WAD FILE IS IN USE: another program holds a lock on "
            "big.wad\n");
  EXPECT_EQ(beside.status, 0) << beside.errors;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(ReadFile(wads / "big.wad") == before) << "the WAD changed";
  const auto damage = testing::FindOutputDamage(
      before, ReadFile(wads / "random.wad"), "-LS11 -LE11 big.wad");
  EXPECT_FALSE(damage) << *damage;
}

}  // namespace
}  // namespace kv
