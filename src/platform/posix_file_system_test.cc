// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/fault.h"
#include "support/memory_file_system.h"
#include "support/scratch_directory.h"

namespace kv {
namespace {

// Real files in a fresh directory of their own, removed afterwards.
class PosixFileSystemTest : public ::testing::Test {
 protected:
  // Joins the strings and creates nothing, so a test can also name a file that is not there, as
  // NOSUCH.WAD.
  std::string PathOf(const std::string& name) const {
    return directory_ + "/" + name;
  }

  std::string Create(const std::string& name, const std::string& bytes) {
    std::string path = PathOf(name);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes it,
    // so the bytes are in the file before its path is returned. Empty bytes still make an empty
    // file, which the sparse tests then stretch.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  static std::string Contents(const std::string& path) {
    // A file that cannot be opened reads as an empty string here, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Must stay declared above directory_, which is initialised from it: members are built in the
  // order of their declaration.
  const testing::ScratchDirectory scratch_{"kv_files"};
  const std::string directory_ = scratch_.path().string();
  PosixFileSystem files;
};

// The span borrows the characters and copies nothing, so the text must outlive its use; the string
// literals passed here do.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string ReadAt(File& file, std::uint64_t offset, std::size_t n) {
  std::string bytes(n, '\0');
  // Cut to the count that File::ReadAt returns, so a short read shows as a short string and not as
  // one padded with NULs: 5 bytes asked at offset 13 of 16 come back as 3.
  bytes.resize(
      file.ReadAt(offset, {reinterpret_cast<std::uint8_t*>(bytes.data()), n}));
  return bytes;
}

// Every open of path fails with a fault naming the path and the system's
// words, which are its reason() too unless the path names nothing at all.
void ExpectNoOpenSucceeds(FileSystem& files, const std::string& path,
                          const std::string& words, bool nothingThere = false) {
  // Both modes are tried even if the first one opens, since ADD_FAILURE records the failure
  // without leaving the function. A fault of another type is not caught here and fails the test.
  for (FileAccess access : {FileAccess::kRead, FileAccess::kReadWrite}) {
    SCOPED_TRACE(access == FileAccess::kRead ? "reading" : "read-write");
    try {
      files.Open(path, access);
      ADD_FAILURE() << "opened " << path;
    } catch (const FileOpenFault& fault) {
      EXPECT_EQ(fault.what(), "cannot open " + path + ": " + words);
      EXPECT_EQ(fault.reason(), nothingThere ? "" : words);
    }
  }
}

TEST_F(PosixFileSystemTest, ReadsAndWritesTheFileAtZeroBasedOffsets) {
  std::string path = Create("GAME.WAD", "0123456789abcdef");
  std::unique_ptr<File> file = files.Open(path, FileAccess::kReadWrite);
  EXPECT_EQ(file->Size(), 16u);
  EXPECT_EQ(ReadAt(*file, 2, 4), "2345");
  file->WriteAt(2, Bytes("WXYZ"));
  // A read running off the end gives the bytes that exist.
  EXPECT_EQ(ReadAt(*file, 13, 5), "def");
  // An offset equal to the size is no error: it gives no bytes.
  EXPECT_EQ(ReadAt(*file, 16, 5), "");
  file->Close();
  EXPECT_EQ(Contents(path), "01WXYZ6789abcdef");
}

TEST_F(PosixFileSystemTest, WritePastTheEndLeavesAGapOfNul) {
  std::string path = Create("GAME.WAD", "abc");
  std::unique_ptr<File> file = files.Open(path, FileAccess::kReadWrite);
  file->WriteAt(5, Bytes("xy"));
  file->Close();
  // The length is given because the literal holds NULs, at which it would otherwise be cut to
  // "abc": 3 old bytes, a gap of 2 and 2 new ones make 7.
  EXPECT_EQ(Contents(path), std::string("abc\0\0xy", 7));
}

TEST_F(PosixFileSystemTest, MissingFileDoesNotOpen) {
  ExpectNoOpenSucceeds(files, PathOf("NOSUCH.WAD"), "No such file or directory",
                       true);
  ExpectNoOpenSucceeds(files, "", "No such file or directory", true);
  // Something is there, and it is not a folder.
  ExpectNoOpenSucceeds(files, Create("GAME.WAD", "IWAD") + "/x.wad",
                       "Not a directory");
}

TEST_F(PosixFileSystemTest, DirectoryDoesNotOpen) {
  ExpectNoOpenSucceeds(files, directory_, "Is a directory");
}

TEST_F(PosixFileSystemTest, FifoIsTurnedAwayWithoutWaitingForAWriter) {
  std::string path = PathOf("PIPE");
  // Nothing ever opens the other end, so a plain blocking open for reading would hang the test
  // here instead of failing it.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  ExpectNoOpenSucceeds(files, path, "not a regular file (a FIFO)");
}

TEST_F(PosixFileSystemTest, DeviceDoesNotOpenAndSaysWhatItIs) {
  for (const char* device : {"/dev/null", "/dev/zero"}) {
    SCOPED_TRACE(device);
    ExpectNoOpenSucceeds(files, device,
                         "not a regular file (a character device)");
  }
}

TEST_F(PosixFileSystemTest, ReadOnlyFileOpensOnlyForReading) {
  // Permission bits do not stop root, for whom the read-write open below would succeed.
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root may write a read-only file";
  }
  std::string path = Create("GAME.WAD", "IWAD");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  // The temporary File lives until the end of the full expression, so the reference handed to
  // ReadAt stays valid during the read.
  EXPECT_EQ(ReadAt(*files.Open(path, FileAccess::kRead), 0, 4), "IWAD");
  EXPECT_THROW(files.Open(path, FileAccess::kReadWrite), FileOpenFault);
}

TEST_F(PosixFileSystemTest, WriteErrorNamesThePathAndChangesNothing) {
  std::string path = Create("GAME.WAD", "IWAD");
  // The descriptor cannot write.
  std::unique_ptr<File> file = files.Open(path, FileAccess::kRead);
  try {
    // The open for reading succeeded, so the refusal comes from the write itself, as EBADF, whose
    // words are looked for below.
    file->WriteAt(0, Bytes("PWAD"));
    FAIL() << "the write should fault";
  } catch (const FileWriteFault& fault) {
    std::string what = fault.what();
    EXPECT_NE(what.find(path), std::string::npos) << what;
    EXPECT_NE(what.find("Bad file descriptor"), std::string::npos) << what;
    EXPECT_EQ(fault.bytesWritten(), 0u);
  }
  EXPECT_EQ(Contents(path), "IWAD");
}

TEST_F(PosixFileSystemTest, OffsetsPastFiveGibibytesAreExact) {
  // 5 GiB is 5368709120, beyond 2^32; an offset cut to 32 bits would land at 1 GiB. The shift is
  // done in 64 bits because it would overflow an int.
  const std::uint64_t size = std::uint64_t{5} << 30;
  std::string path = Create("HUGE.WAD", "");
  if (::truncate(path.c_str(), static_cast<off_t>(size)) != 0) {
    GTEST_SKIP() << "the file system holds no sparse 5 GiB file";
  }
  std::unique_ptr<File> file = files.Open(path, FileAccess::kReadWrite);
  EXPECT_EQ(file->Size(), size);
  file->WriteAt(size - 4, Bytes("ABCDEFGH"));  // runs 4 bytes past the end
  EXPECT_EQ(file->Size(), size + 4);
  // The read starts 6 bytes before the old end: 2 NULs never written, then the 8 letters, which
  // reach the new end at size + 4. So 10 of the 12 bytes asked for exist.
  EXPECT_EQ(ReadAt(*file, size - 6, 12), std::string("\0\0ABCDEFGH", 10));
  file->Close();

  // Read back through a plain descriptor, since an offset wrong in the same way in WriteAt and
  // ReadAt would go unseen by the check above.
  int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  char bytes[8] = {};
  EXPECT_EQ(::pread(descriptor, bytes, 8, static_cast<off_t>(size - 4)), 8);
  ::close(descriptor);
  EXPECT_EQ(std::string(bytes, 8), "ABCDEFGH");
}

// A file of five pages, the second, third and fifth of them holes where the
// file system makes them; in memory, the same holes punched.
TEST_F(PosixFileSystemTest, FindsTheHolesOfASparseFileAsTheFilesInMemoryDo) {
  constexpr std::uint64_t kPage = 4096;
  const std::string page(kPage, 'd');
  const std::string path = Create("SPARSE.WAD", "");
  {
    std::ofstream out(path, std::ios::binary);
    out << page;
    // Seeking over pages 1 and 2, counted from 0, leaves them unwritten. The block then closes the
    // stream, so both data pages are in the file before it is stretched to five.
    out.seekp(3 * kPage);
    out << page;
  }
  ASSERT_EQ(::truncate(path.c_str(), 5 * kPage), 0);
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  // Where holes are not kept, the first one reported is the end of the file, at 5 pages; larger
  // blocks can move it as well. Either way the expected offsets below would not hold, so the test
  // is skipped.
  const off_t firstHole = ::lseek(descriptor, 0, SEEK_HOLE);
  ::close(descriptor);
  if (firstHole != static_cast<off_t>(kPage)) {
    GTEST_SKIP() << "the file system of " << directory_ << " keeps no holes";
  }
  const std::string dense = Create("DENSE.WAD", page + page);
  MemoryFileSystem memory;
  memory.Add(path, Contents(path));
  // Takes an offset and a length: pages 1 and 2 here, page 4 on the next line.
  memory.PunchHole(path, kPage, 2 * kPage);
  memory.PunchHole(path, 4 * kPage, kPage);
  memory.Add(dense, Contents(dense));
  // From inside data the answer is the end of that run: 100 gives 4096, and 12388 gives 16384.
  // From inside a hole, or at or past the end of the file, it is the starting offset itself: 4196
  // gives 4196.
  const struct {
    std::uint64_t from;
    std::uint64_t dataEnd;
  } cases[] = {{0, kPage},
               {100, kPage},
               {kPage, kPage},
               {kPage + 100, kPage + 100},
               {3 * kPage, 4 * kPage},
               {3 * kPage + 100, 4 * kPage},
               {4 * kPage + 100, 4 * kPage + 100},
               {5 * kPage, 5 * kPage},
               {9 * kPage, 9 * kPage}};
  for (FileSystem* system : std::vector<FileSystem*>{&files, &memory}) {
    SCOPED_TRACE(system == &files ? "on disk" : "in memory");
    std::unique_ptr<File> file = system->Open(path, FileAccess::kRead);
    for (const auto& c : cases) {
      EXPECT_EQ(file->DataEndFrom(c.from), c.dataEnd) << "from " << c.from;
    }
    // With no hole in the file, its end closes the data: from 10 the answer is 8192.
    EXPECT_EQ(system->Open(dense, FileAccess::kRead)->DataEndFrom(10),
              2 * kPage);
  }
}

// Whether the lock is refused, taken through a second open of the file by
// the second name, while the first open holds the first lock.
bool SecondLockRefused(FileSystem& files, const std::string& name,
                       const std::string& secondName, FileLock first,
                       FileLock second) {
  // Both files are locals, so their locks go when the function returns, by either path, and the
  // next case starts with the file unlocked.
  std::unique_ptr<File> holder = files.Open(name, FileAccess::kRead);
  holder->Lock(first);
  std::unique_ptr<File> other = files.Open(secondName, FileAccess::kReadWrite);
  try {
    other->Lock(second);
    return false;
  } catch (const FileInUseFault& fault) {
    // The fault must name the path this open was given, even when the lock was taken through the
    // other name.
    EXPECT_NE(std::string(fault.what()).find(secondName), std::string::npos)
        << fault.what();
    return true;
  }
}

// The locks of the files in memory, which every run's test relies on, are
// those the system takes: shared ones together, an exclusive one alone,
// through any name of the file, even within one process; and each is let
// go when its file is closed, or destroyed unclosed.
TEST_F(PosixFileSystemTest, LocksAsTheFilesInMemoryDo) {
  const std::string path = Create("GAME.WAD", "IWAD");
  const std::string link = PathOf("LINK.WAD");
  // A hard link gives one file two names, so a lock tied to the name instead of the file would
  // miss the conflict.
  ASSERT_EQ(::link(path.c_str(), link.c_str()), 0);
  MemoryFileSystem memory;
  memory.Add(path, "IWAD");
  memory.AddHardLink(path, link);
  struct Case {
    FileLock first;
    FileLock second;
    bool refused;
  };
  const Case cases[] = {
      {FileLock::kShared, FileLock::kShared, false},
      {FileLock::kShared, FileLock::kExclusive, true},
      {FileLock::kExclusive, FileLock::kShared, true},
      {FileLock::kExclusive, FileLock::kExclusive, true},
  };
  for (FileSystem* system : std::vector<FileSystem*>{&files, &memory}) {
    SCOPED_TRACE(system == &files ? "on disk" : "in memory");
    for (const Case& c : cases) {
      // With path as the second name, the same name is opened twice; with link, the two opens
      // share just the file behind them.
      for (const std::string& secondName : {path, link}) {
        SCOPED_TRACE(secondName);
        EXPECT_EQ(
            SecondLockRefused(*system, path, secondName, c.first, c.second),
            c.refused);
      }
    }
    std::unique_ptr<File> closed = system->Open(path, FileAccess::kRead);
    closed->Lock(FileLock::kExclusive);
    // The object stays alive to the end of the loop body, so if the next lock succeeds, it is
    // Close and not the destructor that let this one go.
    closed->Close();
    // Released at once: the temporary file is destroyed unclosed.
    EXPECT_NO_THROW(
        system->Open(path, FileAccess::kRead)->Lock(FileLock::kExclusive));
    // The same lock once more: it succeeds only if destroying the unclosed file above released its
    // lock.
    EXPECT_NO_THROW(
        system->Open(path, FileAccess::kRead)->Lock(FileLock::kExclusive));
  }
}

}  // namespace
}  // namespace kv
