// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/record_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/fault.h"
#include "support/memory_file_system.h"

namespace kv {
namespace {

constexpr char kPath[] = "W.WAD";

// Puts name, 8 bytes, over the texture field at offset of the lump's
// window, as the walk writes one.
void WriteField(RecordWindow& lump, std::uint64_t offset, const char* name) {
  lump.WriteWindow([&](RecordWindow::FieldWriter& writer) {
    writer.WriteFieldIf(true, offset, name);
  });
}

// Bytes that differ from their neighbours, so that a byte out of place
// shows.
std::string Patterned(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>('a' + i % 23);
  }
  return bytes;
}

std::string BytesOf(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class RecordWindowTest : public ::testing::Test {
 protected:
  WadFile& Open(const std::string& bytes) {
    files.Add(kPath, bytes);
    files.SetReadOnly(kPath);
    wad.emplace(WadFile::Open(files, kPath, FileAccess::kRead, kPath));
    return *wad;
  }
  std::string WindowBytes(const RecordWindow& lump, std::size_t n) const {
    return std::string(reinterpret_cast<const char*>(lump.bytes()), n);
  }

  MemoryFileSystem files;
  std::optional<WadFile> wad;
};

TEST_F(RecordWindowTest, WindowRunsOnPastTheLumpWithNulPastTheFile) {
  const std::string file = "head" + std::string(30, 'r') + "tail";
  RecordWindow lump(Open(file), sidedef::kSize);
  lump.Start(4, 30);
  EXPECT_EQ(lump.windowStart(), 0u);
  EXPECT_EQ(lump.stepsEnd(), 30u);
  EXPECT_EQ(WindowBytes(lump, 30 + kReadPastLump),
            std::string(30, 'r') + "tail" + std::string(28, '\0'));
}

// A lump of several windows: each holds the steps that begin in it, the
// next is read from where the stretch handed back before it ends, and no
// window is larger than the bound; the stretches, in the file's offsets,
// follow each other to the lump's end, and nothing comes after it.
TEST_F(RecordWindowTest, LargeLumpIsHandedBackInBoundedWindows) {
  constexpr std::size_t kWindow = RecordWindow::kWindowSize;
  const std::uint64_t size = 2 * kWindow + 1000;
  const std::string file = Patterned(size + 32);
  RecordWindow lump(Open(file), sidedef::kSize);
  lump.Start(16, size);
  EXPECT_EQ(lump.stepsEnd(), kWindow);
  std::vector<std::pair<std::uint64_t, std::uint64_t>> stretches;
  const auto handBack = [&](std::uint64_t end) {
    const std::optional<WalkedStretch> stretch = lump.HandBack(end);
    ASSERT_TRUE(stretch);
    stretches.emplace_back(stretch->offset, stretch->size);
  };
  handBack(kWindow + 7);
  EXPECT_THROW(lump.Load(kWindow + 8), Fault) << "a byte handed back twice";
  lump.Load(kWindow + 7);
  EXPECT_EQ(lump.windowStart(), kWindow + 7);
  EXPECT_EQ(lump.stepsEnd(), 2 * kWindow + 7);
  handBack(2 * kWindow + 990);
  lump.Load(2 * kWindow + 990);
  EXPECT_EQ(lump.stepsEnd(), size);
  // The last window's read-past bytes: the 16 after the lump, then NUL.
  EXPECT_EQ(WindowBytes(lump, 10 + kReadPastLump),
            file.substr(16 + 2 * kWindow + 990) + std::string(16, '\0'));
  EXPECT_THROW(lump.Start(0, 10), Fault) << "the lump is not handed back";
  handBack(size + 60);  // a step past the end ends the stretch at it
  EXPECT_EQ(lump.HandBack(size + 90), std::nullopt) << "nothing more";
  EXPECT_EQ(stretches, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{
                           {16, kWindow + 7},
                           {16 + kWindow + 7, kWindow + 983},
                           {16 + 2 * kWindow + 990, 10}}));
  lump.Start(0, 10);
}

// Every byte of the lump goes back once, in order, as the walk left it:
// the bytes a window held, and past them, where the walk went on past bytes
// it never read, the file's, which the stretch leaves there; the WAD is
// only read.
TEST_F(RecordWindowTest, EveryByteOfTheLumpIsHandedBackInOrder) {
  constexpr std::size_t kWindow = RecordWindow::kWindowSize;
  const std::uint64_t size = 2 * kWindow + 100;
  const std::string file = Patterned(16 + size + 40);
  RecordWindow lump(Open(file), sidedef::kSize);
  lump.Start(16, size);
  std::string expected = file.substr(16, size);
  auto write = [&](std::uint64_t at, const char* name) {
    WriteField(lump, at, name);
    expected.replace(at, 8, name);
  };
  std::string handedBack;
  auto handBack = [&](std::uint64_t end) {
    const std::optional<WalkedStretch> stretch = lump.HandBack(end);
    EXPECT_TRUE(stretch);
    if (!stretch) return WalkedStretch{};
    EXPECT_EQ(stretch->offset, 16 + handedBack.size());
    handedBack += BytesOf(stretch->walked);
    handedBack += file.substr(16 + handedBack.size(),
                              stretch->size - stretch->walked.size());
    return *stretch;
  };
  write(4, "FIRSTONE");
  write(kWindow - 4, "ACROSS!!");  // into the bytes read past the window
  // The next step begins 59 bytes past the window's steps, 27 past what it
  // read.
  const WalkedStretch first = handBack(kWindow + 59);
  EXPECT_EQ(first.walked.size(), kWindow + kReadPastLump);
  ASSERT_EQ(first.written.size(), 2u);
  EXPECT_EQ(first.written[1].at, kWindow - 4);
  EXPECT_EQ(
      std::string(first.written[1].old.begin(), first.written[1].old.end()),
      file.substr(16 + kWindow - 4, 8));
  lump.Load(kWindow + 59);
  write(kWindow + 59, "NEXTWNDW");
  const WalkedStretch second = handBack(2 * kWindow + 59);
  ASSERT_EQ(second.written.size(), 1u) << "the first window's are gone";
  EXPECT_EQ(second.written[0].at, 0u);
  lump.Load(2 * kWindow + 59);
  write(2 * kWindow + 80, "LASTONE!");
  handBack(size);
  wad->Close();
  EXPECT_TRUE(files.Contents(kPath) == file) << "the WAD changed";
  EXPECT_EQ(handedBack.size(), size);
  EXPECT_TRUE(handedBack == expected);
}

// A write that does not hold leaves its field and the list as they were,
// wherever it falls among those that do.
TEST(RecordWindowWriteTest, OnlyTheWritesThatHoldChangeAFieldAndAreListed) {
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
    RecordWindow lump(wad, sidedef::kSize);
    lump.Start(0, 120);
    std::string expected = file.substr(0, 120);
    std::vector<std::uint64_t> listed;
    lump.WriteWindow([&](RecordWindow::FieldWriter& writer) {
      for (const Write& write : writes) {
        writer.WriteFieldIf(write.holds, write.at, "NEWNAME!");
        if (!write.holds) continue;
        expected.replace(write.at, 8, "NEWNAME!");
        listed.push_back(write.at);
      }
    });
    const std::optional<WalkedStretch> stretch = lump.HandBack(120);
    ASSERT_TRUE(stretch);
    std::vector<std::uint64_t> written;
    for (const WrittenField& field : stretch->written) {
      written.push_back(field.at);
      EXPECT_EQ(std::string(field.old.begin(), field.old.end()),
                file.substr(field.at, 8));
    }
    EXPECT_EQ(written, listed);
    EXPECT_TRUE(BytesOf(stretch->walked) == expected);
  }
}

}  // namespace
}  // namespace kv
