#include "wad/sidedefs_lump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_file_system.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

constexpr char kPath[] = "W.WAD";

class SidedefsLumpTest : public ::testing::Test {
 protected:
  WadFile& Open(const std::string& bytes) {
    files.Add(kPath, bytes);
    wad.emplace(WadFile::Open(files, kPath, FileAccess::kReadWrite, kPath));
    return *wad;
  }
  std::string WindowBytes(const SidedefsLump& lump, std::size_t n) const {
    return std::string(reinterpret_cast<const char*>(lump.bytes()), n);
  }

  MemoryFileSystem files;
  std::optional<WadFile> wad;
};

TEST_F(SidedefsLumpTest, WindowRunsOnPastTheLumpWithNulPastTheFile) {
  const std::string file = "head" + std::string(30, 'r') + "tail";
  SidedefsLump lump(Open(file));
  lump.Start(4, 30);
  EXPECT_EQ(lump.windowStart(), 0u);
  EXPECT_EQ(lump.stepsEnd(), 30u);
  EXPECT_EQ(WindowBytes(lump, 30 + kReadPastLump),
            std::string(30, 'r') + "tail" + std::string(28, '\0'));
}

TEST_F(SidedefsLumpTest, ChangedFieldsReachTheFileInOneWrite) {
  const std::string file(100, '.');
  SidedefsLump lump(Open(file));
  lump.Start(10, 60);
  lump.WriteField(4, "AAAAAAAA");
  lump.WriteField(42, "BBBBBBBB");
  EXPECT_EQ(files.Contents(kPath), file);  // held until written back
  lump.Finish();
  std::string expected = file;
  expected.replace(14, 8, "AAAAAAAA");
  expected.replace(52, 8, "BBBBBBBB");
  EXPECT_EQ(files.Contents(kPath), expected);
  EXPECT_EQ(files.writeCalls(), 1);
  lump.Finish();  // nothing more to write
  EXPECT_EQ(files.writeCalls(), 1);
}

// A lump of several windows: each holds the steps that begin in it, the
// next is read from where the walk goes on, after what the last one changed
// has reached the file, and no window is larger than the bound.
TEST_F(SidedefsLumpTest, LargeLumpIsWalkedInBoundedWindows) {
  constexpr std::size_t kWindow = SidedefsLump::kWindowSize;
  const std::uint64_t size = 2 * kWindow + 1000;
  std::string file(size + 32, '\0');
  for (std::size_t i = 0; i < file.size(); ++i) {
    file[i] = static_cast<char>('a' + i % 23);
  }
  SidedefsLump lump(Open(file));
  lump.Start(16, size);
  EXPECT_EQ(lump.stepsEnd(), kWindow);
  // A field that runs past the window's steps, into the read-past bytes.
  lump.WriteField(kWindow - 4, "CHANGED!");
  lump.Load(kWindow + 7);
  EXPECT_EQ(lump.windowStart(), kWindow + 7);
  EXPECT_EQ(lump.stepsEnd(), 2 * kWindow + 7);
  EXPECT_EQ(files.Contents(kPath).substr(16 + kWindow - 4, 8), "CHANGED!");
  lump.Load(2 * kWindow + 990);
  EXPECT_EQ(lump.stepsEnd(), size);
  // The last window's read-past bytes: the 16 after the lump, then NUL.
  EXPECT_EQ(WindowBytes(lump, 10 + kReadPastLump),
            file.substr(16 + 2 * kWindow + 990) + std::string(16, '\0'));
}

// However far a write gets before the disk fails, every changed field holds
// its old name or its new one, never a mix; the fault is the user's.
TEST_F(SidedefsLumpTest, WriteCutShortLeavesEveryFieldWhole) {
  // Fields at 4, 12 (adjacent) and 34, as upper, lower and the next upper.
  const std::vector<std::uint64_t> fields = {4, 12, 34};
  const std::string file(80, '.');
  for (std::size_t cut = 0; cut <= 38; ++cut) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
    MemoryFileSystem ownFiles;
    ownFiles.Add(kPath, file);
    WadFile ownWad =
        WadFile::Open(ownFiles, kPath, FileAccess::kReadWrite, kPath);
    SidedefsLump lump(ownWad);
    lump.Start(0, 60);
    for (std::uint64_t field : fields) lump.WriteField(field, "NEWNAME1");
    ownFiles.CutWritesAfterBytes(static_cast<long long>(cut));
    if (cut < 38) {
      EXPECT_THROW(lump.Finish(), WadWriteFault);
    } else {
      lump.Finish();
    }
    ownFiles.CutWritesAfterBytes(-1);
    const std::string after = ownFiles.Contents(kPath);
    for (std::uint64_t field : fields) {
      const std::string name = after.substr(field, 8);
      EXPECT_TRUE(name == "NEWNAME1" || name == "........")
          << "field at " << field << " holds " << name;
    }
    // Whole fields before the cut are written; those after it are not.
    EXPECT_EQ(after.substr(4, 8) == "NEWNAME1", cut >= 8);
    EXPECT_EQ(after.substr(34, 8) == "NEWNAME1", cut >= 38);
  }
}

// Written out, every byte of the lump reaches the PWAD once, in order, as
// the walk left it: the bytes a window held, those between a window's end
// and the next window that none held, and the rest at Finish; the WAD is
// only read.
TEST_F(SidedefsLumpTest, WrittenOutEveryByteOfTheLumpReachesThePwadInOrder) {
  constexpr std::size_t kWindow = SidedefsLump::kWindowSize;
  const std::uint64_t size = 2 * kWindow + 100;
  std::string file(16 + size + 40, '\0');
  for (std::size_t i = 0; i < file.size(); ++i) {
    file[i] = static_cast<char>('a' + i % 23);
  }
  files.Add(kPath, file);
  files.SetReadOnly(kPath);
  WadFile input = WadFile::Open(files, kPath, FileAccess::kRead, kPath);
  PwadWriter pwad(files, "OUT.WAD");
  pwad.BeginLump("SIDEDEFS");
  SidedefsLump lump(input, pwad);
  lump.Start(16, size);
  std::string expected = file.substr(16, size);
  auto write = [&](std::uint64_t at, const char* name) {
    lump.WriteField(at, name);
    expected.replace(at, 8, name);
  };
  write(4, "FIRSTONE");
  write(kWindow - 4, "ACROSS!!");  // into the bytes read past the window
  // The next step begins 59 bytes past the window's steps, 27 past what it
  // read.
  lump.Load(kWindow + 59);
  write(kWindow + 59, "NEXTWNDW");
  lump.Load(2 * kWindow + 59);
  write(2 * kWindow + 80, "LASTONE!");
  lump.Finish();
  lump.Finish();  // nothing more to add
  pwad.Commit();
  input.Close();
  EXPECT_TRUE(files.Contents(kPath) == file) << "the WAD changed";
  const std::string out = files.Contents("OUT.WAD");
  const auto lumps = testing::ReadDirectoryOf(out);
  ASSERT_EQ(lumps.size(), 1u);
  EXPECT_EQ(lumps[0].size, size);
  EXPECT_TRUE(out.substr(lumps[0].offset, lumps[0].size) == expected);
}

}  // namespace
}  // namespace kv
