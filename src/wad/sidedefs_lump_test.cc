// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/sidedefs_lump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fault.h"
#include "support/collecting_route.h"
#include "support/memory_file_system.h"
#include "support/test_wad.h"

namespace kv {
namespace {

constexpr char kPath[] = "W.WAD";

using testing::CollectingRoute;

// Bytes that differ from their neighbours, so that a byte out of place
// shows.
std::string Patterned(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>('a' + i % 23);
  }
  return bytes;
}

class SidedefsLumpTest : public ::testing::Test {
 protected:
  WadFile& Open(const std::string& bytes) {
    files.Add(kPath, bytes);
    files.SetReadOnly(kPath);
    wad.emplace(WadFile::Open(files, kPath, FileAccess::kRead, kPath));
    return *wad;
  }
  std::string WindowBytes(const SidedefsLump& lump, std::size_t n) const {
    return std::string(reinterpret_cast<const char*>(lump.bytes()), n);
  }

  MemoryFileSystem files;
  std::optional<WadFile> wad;
  CollectingRoute route;
};

TEST_F(SidedefsLumpTest, WindowRunsOnPastTheLumpWithNulPastTheFile) {
  const std::string file = "head" + std::string(30, 'r') + "tail";
  SidedefsLump lump(Open(file), route);
  lump.Start(4, 30);
  EXPECT_EQ(lump.windowStart(), 0u);
  EXPECT_EQ(lump.stepsEnd(), 30u);
  EXPECT_EQ(WindowBytes(lump, 30 + kReadPastLump),
            std::string(30, 'r') + "tail" + std::string(28, '\0'));
}

// A lump of several windows: each holds the steps that begin in it, the
// next is read from where the walk goes on, after the route has taken every
// byte before it, and no window is larger than the bound.
TEST_F(SidedefsLumpTest, LargeLumpIsWalkedInBoundedWindows) {
  constexpr std::size_t kWindow = SidedefsLump::kWindowSize;
  const std::uint64_t size = 2 * kWindow + 1000;
  const std::string file = Patterned(size + 32);
  SidedefsLump lump(Open(file), route);
  lump.Start(16, size);
  EXPECT_EQ(lump.stepsEnd(), kWindow);
  lump.Load(kWindow + 7);
  EXPECT_EQ(lump.windowStart(), kWindow + 7);
  EXPECT_EQ(lump.stepsEnd(), 2 * kWindow + 7);
  lump.Load(2 * kWindow + 990);
  EXPECT_EQ(lump.stepsEnd(), size);
  // The last window's read-past bytes: the 16 after the lump, then NUL.
  EXPECT_EQ(WindowBytes(lump, 10 + kReadPastLump),
            file.substr(16 + 2 * kWindow + 990) + std::string(16, '\0'));
  EXPECT_THROW(lump.Start(0, 10), Fault) << "the lump is not finished";
  lump.Finish();
  lump.Finish();  // nothing more to take
  EXPECT_EQ(route.calls, (std::vector<std::string>{
                             "take 0 " + std::to_string(kWindow + 7),
                             "take " + std::to_string(kWindow + 7) + " " +
                                 std::to_string(2 * kWindow + 990),
                             "take " + std::to_string(2 * kWindow + 990) + " " +
                                 std::to_string(size)}));
}

// Every byte of the lump reaches the route once, in order, as the walk left
// it: the bytes a window held, those between a window's end and the next
// window that none held, and the rest at Finish; the WAD is only read.
TEST_F(SidedefsLumpTest, EveryByteOfTheLumpReachesTheRouteInOrder) {
  constexpr std::size_t kWindow = SidedefsLump::kWindowSize;
  const std::uint64_t size = 2 * kWindow + 100;
  const std::string file = Patterned(16 + size + 40);
  SidedefsLump lump(Open(file), route);
  lump.Start(16, size);
  std::string expected = file.substr(16, size);
  auto write = [&](std::uint64_t at, const char* name) {
    testing::WriteField(lump, at, name);
    expected.replace(at, 8, name);
  };
  write(4, "FIRSTONE");
  write(kWindow - 4, "ACROSS!!");  // into the bytes read past the window
  ASSERT_EQ(lump.changedFields().size(), 2u);
  EXPECT_EQ(lump.changedFields()[1].at, kWindow - 4);
  EXPECT_EQ(std::string(lump.changedFields()[1].old.begin(),
                        lump.changedFields()[1].old.end()),
            file.substr(16 + kWindow - 4, 8));
  // The next step begins 59 bytes past the window's steps, 27 past what it
  // read.
  lump.Load(kWindow + 59);
  EXPECT_TRUE(lump.changedFields().empty()) << "taken with their bytes";
  write(kWindow + 59, "NEXTWNDW");
  lump.Load(2 * kWindow + 59);
  write(2 * kWindow + 80, "LASTONE!");
  lump.Finish();
  wad->Close();
  EXPECT_TRUE(files.Contents(kPath) == file) << "the WAD changed";
  EXPECT_EQ(route.walked.size(), size);
  EXPECT_TRUE(route.walked == expected);
}

// A write that does not hold leaves its field and the list as they were,
// wherever it falls among those that do.
TEST(SidedefsLumpWriteTest, OnlyTheWritesThatHoldChangeAFieldAndAreListed) {
  struct Write {
    bool holds;
    std::uint64_t at;
  };
  const std::vector<std::vector<Write>> cases = {
      {{false, 4}},
      {{true, 4}, {false, 12}},
      {{false, 4}, {true, 12}, {false, 64}, {true, 94}},
      {{true, 4}, {true, 12}, {false, 34}, {false, 64}, {true, 72}},
  };
  const std::string file = Patterned(200);
  for (const std::vector<Write>& writes : cases) {
    MemoryFileSystem files;
    files.Add(kPath, file);
    WadFile wad = WadFile::Open(files, kPath, FileAccess::kRead, kPath);
    CollectingRoute route;
    SidedefsLump lump(wad, route);
    lump.Start(0, 120);
    std::string expected = file.substr(0, 120);
    std::vector<std::uint64_t> listed;
    lump.WriteWindow([&](SidedefsLump::FieldWriter& writer) {
      for (const Write& write : writes) {
        writer.WriteFieldIf(write.holds, write.at, "NEWNAME!");
        if (!write.holds) continue;
        expected.replace(write.at, 8, "NEWNAME!");
        listed.push_back(write.at);
      }
    });
    std::vector<std::uint64_t> changed;
    for (const SidedefsLump::ChangedField& field : lump.changedFields()) {
      changed.push_back(field.at);
      EXPECT_EQ(std::string(field.old.begin(), field.old.end()),
                file.substr(field.at, 8));
    }
    EXPECT_EQ(changed, listed);
    lump.Finish();
    EXPECT_TRUE(route.walked == expected);
  }
}

}  // namespace
}  // namespace kv
