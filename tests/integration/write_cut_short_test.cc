// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/posix_file_system.h"
#include "run/run_driver.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "support/scripted_terminal.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using testing::LittleEndian32;
using testing::Sidedef;
using testing::SidedefBytes;
using testing::TextureField;

constexpr std::size_t kPage = 4096;
// The second record's upper texture, "DOOR1", starts 5 bytes before the end
// of the file's first page; its 3 NULs lie in the second page, a hole.
constexpr std::size_t kLumpAt = kPage - 5 - 4 - 30;
constexpr std::size_t kFieldAt = kLumpAt + 30 + 4;

// One level whose SIDEDEFS straddles the first two pages; the second page
// is left unwritten, so that writing into it needs new storage. The
// directory stands on the third page.
void WriteWadWithAHole(const std::string& path) {
  std::string sidedefs = SidedefBytes({}) + SidedefBytes({.upper = "DOOR1"});
  const std::string page0 =
      "PWAD" + LittleEndian32(2) + LittleEndian32(2 * kPage) +
      std::string(kLumpAt - 12, '\0') + sidedefs.substr(0, kPage - kLumpAt);
  const std::string directory = LittleEndian32(12) + LittleEndian32(0) +
                                TextureField("E1M1") + LittleEndian32(kLumpAt) +
                                LittleEndian32(60) + TextureField("SIDEDEFS");
  std::ofstream out(path, std::ios::binary);
  out << page0;
  out.seekp(2 * kPage);
  out << directory;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Takes every free block of the file system.
void Fill(const fs::path& directory) {
  std::ofstream filler(directory / "filler", std::ios::binary);
  const std::string block(kPage, 'f');
  while (filler.write(block.data(), block.size())) filler.flush();
}

struct Outcome {
  int status;
  std::string errorLine;
};

Outcome RunAt(FileSystem& files, const std::string& path, TimeOfDay time) {
  FixedClock clock(time);
  ::kv::testing::ScriptedTerminal terminal;
  std::ostringstream help, errors;
  Platform platform{help, errors, files, clock,
                    [&terminal] { return terminal.Lend(); }};
  const int status = RunProgram("-LS11 -LE11 " + path, platform);
  std::string errorLine = terminal.flushed->RowText(11).substr(22, 40);
  errorLine.erase(errorLine.find_last_not_of(' ') + 1);
  return {status, errorLine};
}

class FullTmpfsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mountPoint = fs::temp_directory_path() /
                 ("kvellan6-tmpfs-" + std::to_string(::getpid()));
    fs::create_directories(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0) {
      fs::remove(mountPoint);
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    }
    mounted = true;
  }
  void TearDown() override {
    if (mounted) ::umount2(mountPoint.c_str(), MNT_DETACH);
    fs::remove_all(mountPoint);
  }
  fs::path mountPoint;
  bool mounted = false;
};

// On a full disk the kernel writes the part of a field that lies in storage
// the file has and fails on the rest; the field gets its old name back.
TEST_F(FullTmpfsTest, WriteCutShortByAFullDiskLeavesTheNameWhole) {
  const std::string path = (mountPoint / "game.wad").string();
  int renamed = 0;
  for (int minute = 0; minute < 6; ++minute) {
    SCOPED_TRACE("at 12:" + std::to_string(minute));
    const TimeOfDay time{12, minute, 0, 0};
    // What the run would write where the disk has room.
    MemoryFileSystem memory;
    WriteWadWithAHole(path);
    memory.Add("W", Contents(path));
    ASSERT_EQ(RunAt(memory, "W", time).status, 0);
    const std::string substitute = memory.Contents("W").substr(kFieldAt, 8);
    renamed += substitute.substr(0, 5) != "DOOR1";

    fs::remove(mountPoint / "filler");
    Fill(mountPoint);
    PosixFileSystem files;
    const Outcome outcome = RunAt(files, path, time);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.errorLine, "WRITE ERROR ON WAD FILE");
    EXPECT_EQ(Contents(path).substr(kFieldAt, 8), TextureField("DOOR1"))
        << "the substitute was " << substitute;
    fs::remove(path);
  }
  // Some runs drew a name whose first five letters differ from DOOR1's, so
  // a half-written field would have shown.
  EXPECT_GT(renamed, 0);
}

}  // namespace
}  // namespace kv
