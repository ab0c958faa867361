// SPDX-License-Identifier: GPL-2.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "run/run_driver.h"
#include "support/memory_file_system.h"
#include "support/program_runner.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

namespace fs = std::filesystem;
using testing::LittleEndian32;
using testing::Sidedef;
using testing::SidedefBytes;
using testing::TextureField;

constexpr std::size_t kPage = 4096;

// The records before the last, each with a middle texture that the walk
// looks up: none, or several the draw may change.
std::vector<Sidedef> RecordsBefore(int named) {
  if (named == 0) return {Sidedef{}};
  return std::vector<Sidedef>(named, Sidedef{.middle = "STARTAN3"});
}

// Where the lump begins: the last record's upper texture, "DOOR1", starts 5
// bytes before the end of the file's first page; its 3 NULs lie in the
// second page, a hole.
std::size_t LumpAt(int named) {
  return kPage - 5 - 4 - 30 * RecordsBefore(named).size();
}
std::size_t FieldAt(int named) {
  return LumpAt(named) + 30 * RecordsBefore(named).size() + 4;
}

// One level whose SIDEDEFS straddles the first two pages; the second page
// is left unwritten, so that writing into it needs new storage. The
// directory stands on the third page.
void WriteWadWithAHole(const std::string& path, int named = 0) {
  const std::size_t lumpAt = LumpAt(named);
  std::string sidedefs;
  for (const Sidedef& record : RecordsBefore(named)) {
    sidedefs += SidedefBytes(record);
  }
  sidedefs += SidedefBytes({.upper = "DOOR1"});
  const std::string page0 =
      "PWAD" + LittleEndian32(2) + LittleEndian32(2 * kPage) +
      std::string(lumpAt - 12, '\0') + sidedefs.substr(0, kPage - lumpAt);
  const std::string directory =
      LittleEndian32(12) + LittleEndian32(0) + TextureField("E1M1") +
      LittleEndian32(static_cast<std::uint32_t>(lumpAt)) +
      LittleEndian32(static_cast<std::uint32_t>(sidedefs.size())) +
      TextureField("SIDEDEFS");
  std::ofstream out(path, std::ios::binary);
  out << page0;
  out.seekp(2 * kPage);
  out << directory;
}

// One level whose SIDEDEFS runs over four pages, the file's second to
// fifth: records with a middle texture on the second, NUL records over
// the whole of the third, made a hole, and records with a middle texture
// again from the fourth. The directory follows the lump.
std::string SparseWadBytes() {
  constexpr std::size_t kRecordsOnAPage = kPage / 30;
  std::string sidedefs;
  for (std::size_t i = 0; i < kRecordsOnAPage; ++i) {
    sidedefs += SidedefBytes({.middle = "STARTAN3"});
  }
  // The walk passes over every other NUL record, whose upper texture it
  // takes for a name, so their count is even.
  while (kPage + sidedefs.size() < 3 * kPage) {
    sidedefs += std::string(60, '\0');
  }
  for (std::size_t i = 0; i < kRecordsOnAPage; ++i) {
    sidedefs += SidedefBytes({.middle = "BROWN1"});
  }
  const std::size_t directoryAt = kPage + sidedefs.size();
  return "PWAD" + LittleEndian32(2) +
         LittleEndian32(static_cast<std::uint32_t>(directoryAt)) +
         std::string(kPage - 12, '\0') + sidedefs + LittleEndian32(12) +
         LittleEndian32(0) + TextureField("E1M1") + LittleEndian32(kPage) +
         LittleEndian32(static_cast<std::uint32_t>(sidedefs.size())) +
         TextureField("SIDEDEFS");
}

// Whether the bytes from offset for size are a hole of the file at path.
bool IsAHole(const std::string& path, off_t offset, off_t size) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  const off_t data = ::lseek(descriptor, offset, SEEK_DATA);
  ::close(descriptor);
  return data >= offset + size;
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
  std::string errors;
};

Outcome RunAt(FileSystem& files, const std::string& path, TimeOfDay time) {
  ::kv::testing::ProgramRunner runner(files);
  runner.clock.Set(time);
  const ::kv::testing::ProgramOutcome run = runner.Run("-LS11 -LE11 " + path);
  return {run.status, run.errorLine(), run.errors};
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
// the file has and fails on the rest; the field gets its old name back. A
// draw of DOOR1 for itself changes no byte, and is not written.
TEST_F(FullTmpfsTest, WriteCutShortByAFullDiskLeavesTheNameWhole) {
  const std::string path = (mountPoint / "game.wad").string();
  const std::size_t fieldAt = FieldAt(0);
  int renamed = 0;
  for (int minute = 0; minute < 6; ++minute) {
    SCOPED_TRACE("at 12:" + std::to_string(minute));
    const TimeOfDay time{12, minute, 0, 0};
    // What the run would write where the disk has room.
    MemoryFileSystem memory;
    WriteWadWithAHole(path);
    memory.Add("W", Contents(path));
    ASSERT_EQ(RunAt(memory, "W", time).status, 0);
    const std::string substitute = memory.Contents("W").substr(fieldAt, 8);
    renamed += substitute.substr(0, 5) != "DOOR1";

    fs::remove(mountPoint / "filler");
    Fill(mountPoint);
    PosixFileSystem files;
    const Outcome outcome = RunAt(files, path, time);
    const bool drawnForItself = substitute == TextureField("DOOR1");
    EXPECT_EQ(outcome.status, drawnForItself ? 0 : 1);
    EXPECT_EQ(outcome.errorLine,
              drawnForItself ? "" : "WRITE ERROR ON WAD FILE");
    EXPECT_EQ(Contents(path).substr(fieldAt, 8), TextureField("DOOR1"))
        << "the substitute was " << substitute;
    fs::remove(path);
  }
  // Some runs drew a name whose first five letters differ from DOOR1's, so
  // a half-written field would have shown.
  EXPECT_GT(renamed, 0);
}

// The fields of the level before the name the full disk cuts stand
// rewritten, as the run would write them with room, and standard error
// counts them: the run stopped in the middle of its only level.
TEST_F(FullTmpfsTest, ARunStoppedInALevelCountsTheFieldsThatChanged) {
  const std::string path = (mountPoint / "game.wad").string();
  constexpr int kNamed = 20;
  const TimeOfDay time{12, 0, 0, 0};
  MemoryFileSystem memory;
  WriteWadWithAHole(path, kNamed);
  const std::string before = Contents(path);
  memory.Add("W", before);
  ASSERT_EQ(RunAt(memory, "W", time).status, 0);
  const std::string roomy = memory.Contents("W");

  Fill(mountPoint);
  PosixFileSystem files;
  const Outcome outcome = RunAt(files, path, time);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.errorLine, "WRITE ERROR ON WAD FILE");
  const std::string after = Contents(path);
  EXPECT_EQ(after.substr(FieldAt(kNamed), 8), TextureField("DOOR1"));
  int changed = 0;
  for (int record = 0; record < kNamed; ++record) {
    const std::size_t middle = LumpAt(kNamed) + 30 * record + 20;
    EXPECT_EQ(after.substr(middle, 8), roomy.substr(middle, 8)) << record;
    changed += after.substr(middle, 8) != before.substr(middle, 8);
  }
  EXPECT_GT(changed, 0);
  EXPECT_EQ(outcome.errors,
            "kvellan6: WRITE ERROR ON WAD FILE: cannot write " + path +
                ": No space left on device\n"
                "kvellan6: stopped after 0 of 1 level and " +
                std::to_string(changed) +
                " texture fields of E1M1; seed 12:00:00.00 (--seed "
                "12:00:00.00 repeats this run)\n");
}

// A sparse WAD on a full disk: the fields on either side of its hole are
// written, and not the NUL bytes of the hole between them, which would need
// storage the disk has not got. The run ends as it would with room, with
// the same bytes, and the hole is still a hole.
TEST_F(FullTmpfsTest, ASparseWadOnAFullDiskIsRewrittenAroundItsHole) {
  const std::string path = (mountPoint / "game.wad").string();
  const std::string wad = SparseWadBytes();
  std::ofstream(path, std::ios::binary) << wad;
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  const int punched = ::fallocate(
      descriptor, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 2 * kPage, kPage);
  ::close(descriptor);
  ASSERT_EQ(punched, 0) << std::strerror(errno);
  ASSERT_TRUE(IsAHole(path, 2 * kPage, kPage));
  const TimeOfDay time{12, 0, 0, 0};
  MemoryFileSystem memory;
  memory.Add("W", wad);
  ASSERT_EQ(RunAt(memory, "W", time).status, 0);

  Fill(mountPoint);
  PosixFileSystem files;
  const Outcome outcome = RunAt(files, path, time);
  EXPECT_EQ(outcome.status, 0) << outcome.errors;
  EXPECT_TRUE(Contents(path) == memory.Contents("W"));
  EXPECT_NE(Contents(path).substr(kPage, 2 * kPage),
            wad.substr(kPage, 2 * kPage));
  EXPECT_NE(Contents(path).substr(3 * kPage), wad.substr(3 * kPage));
  EXPECT_TRUE(IsAHole(path, 2 * kPage, kPage));
}

}  // namespace
}  // namespace kv
