#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/fault.h"
#include "platform/file_channel.h"

namespace kv {
namespace {

// Real files in a fresh directory of their own, removed afterwards.
class PosixChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
        "/kv_channel_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }

  void TearDown() override {
    channel.Close();
    std::filesystem::remove_all(directory_);
  }

  std::string PathOf(const std::string& name) const {
    return directory_ + "/" + name;
  }

  std::string Create(const std::string& name, const std::string& bytes) {
    std::string path = PathOf(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::string directory_;
  PosixFileSystem files;
  FileChannel channel{files};
};

// The three ways to open, for tables of what may and may not open.
const std::vector<
    std::pair<const char*, void (FileChannel::*)(const std::string&)>>
    kOpens = {{"reading", &FileChannel::OpenForReading},
              {"appending", &FileChannel::OpenForAppending},
              {"byte access", &FileChannel::OpenForByteAccess}};

// Every open of path fails with a fault naming the path and the reason.
void ExpectNoOpenSucceeds(FileChannel& channel, const std::string& path,
                          const std::string& reason) {
  for (const auto& [name, open] : kOpens) {
    SCOPED_TRACE(name);
    try {
      (channel.*open)(path);
      ADD_FAILURE() << "opened " << path;
      channel.Close();
    } catch (const FileOpenFault& fault) {
      std::string what = fault.what();
      EXPECT_NE(what.find(path), std::string::npos) << what;
      EXPECT_NE(what.find(reason), std::string::npos) << what;
    }
    EXPECT_FALSE(channel.isOpen());
  }
}

TEST_F(PosixChannelTest, ReadsAndWritesTheFileAtOneBasedPositions) {
  std::string path = Create("GAME.WAD", "0123456789abcdef");
  channel.OpenForByteAccess(path);

  EXPECT_EQ(channel.ReadAt(3, 4), "2345");
  channel.WriteAt(channel.Position() - 4, "WXYZ");
  EXPECT_EQ(channel.Position(), 7);
  EXPECT_EQ(channel.ReadAt(14, 5), std::string("def\0\0", 5));
  EXPECT_EQ(channel.Position(), 17);
  channel.Close();

  EXPECT_EQ(Contents(path), "01WXYZ6789abcdef");
}

TEST_F(PosixChannelTest, AppendingReportsLengthPlusOneAndChangesNothing) {
  std::string path = Create("GAME.WAD", std::string(1234, 'w'));
  channel.OpenForAppending(path);
  EXPECT_EQ(channel.Position(), 1235);
  channel.Close();
  EXPECT_EQ(Contents(path), std::string(1234, 'w'));
}

TEST_F(PosixChannelTest, WritePastTheEndLeavesAGapOfNul) {
  std::string path = Create("GAME.WAD", "abc");
  channel.OpenForByteAccess(path);
  channel.WriteAt(6, "xy");
  channel.Close();
  EXPECT_EQ(Contents(path), std::string("abc\0\0xy", 7));
}

TEST_F(PosixChannelTest, PrefetchedWritesReachTheFileOnClose) {
  std::string path = Create("GAME.WAD", std::string(100, '.'));
  channel.OpenForByteAccess(path);
  channel.Prefetch(11, 50);
  channel.WriteAt(15, "AAAAAAAA");
  channel.WriteAt(41, "BBBBBBBB");
  EXPECT_EQ(Contents(path), std::string(100, '.'));
  channel.Close();

  std::string expected(100, '.');
  expected.replace(14, 8, "AAAAAAAA");
  expected.replace(40, 8, "BBBBBBBB");
  EXPECT_EQ(Contents(path), expected);
}

TEST_F(PosixChannelTest, MissingFileDoesNotOpen) {
  ExpectNoOpenSucceeds(channel, PathOf("NOSUCH.WAD"),
                       "No such file or directory");
  ExpectNoOpenSucceeds(channel, "", "No such file or directory");
}

TEST_F(PosixChannelTest, DirectoryDoesNotOpen) {
  ExpectNoOpenSucceeds(channel, directory_, "directory");
}

TEST_F(PosixChannelTest, FifoIsTurnedAwayWithoutWaitingForAWriter) {
  std::string path = PathOf("PIPE");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  ExpectNoOpenSucceeds(channel, path, "not a regular file");
}

TEST_F(PosixChannelTest, DeviceDoesNotOpen) {
  ExpectNoOpenSucceeds(channel, "/dev/null", "not a regular file");
}

TEST_F(PosixChannelTest, ReadOnlyFileOpensOnlyForReading) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "root may write a read-only file";
  }
  std::string path = Create("GAME.WAD", "IWAD");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

  channel.OpenForReading(path);
  EXPECT_EQ(channel.Read(4), "IWAD");
  channel.Close();
  for (auto open :
       {&FileChannel::OpenForAppending, &FileChannel::OpenForByteAccess}) {
    EXPECT_THROW((channel.*open)(path), FileOpenFault);
    EXPECT_FALSE(channel.isOpen());
  }
}

TEST_F(PosixChannelTest, WriteErrorNamesThePathAndClosesTheChannel) {
  std::string path = Create("GAME.WAD", "IWAD");
  channel.OpenForReading(path);  // the descriptor cannot write
  try {
    channel.WriteAt(1, "PWAD");
    FAIL() << "the write should fault";
  } catch (const FileWriteFault& fault) {
    std::string what = fault.what();
    EXPECT_NE(what.find(path), std::string::npos) << what;
    EXPECT_NE(what.find("Bad file descriptor"), std::string::npos) << what;
  }
  EXPECT_FALSE(channel.isOpen());
  EXPECT_EQ(Contents(path), "IWAD");
}

TEST_F(PosixChannelTest, PositionsPastFiveGibibytesAreExact) {
  const std::int64_t size = std::int64_t{5} << 30;
  std::string path = Create("HUGE.WAD", "");
  if (::truncate(path.c_str(), size) != 0) {
    GTEST_SKIP() << "the file system holds no sparse 5 GiB file";
  }

  channel.OpenForAppending(path);
  EXPECT_EQ(channel.Position(), size + 1);
  channel.OpenForByteAccess(path);
  channel.WriteAt(size - 3, "ABCDEFGH");  // runs 4 bytes past the old end
  EXPECT_EQ(channel.Position(), size + 5);
  EXPECT_EQ(channel.ReadAt(size - 5, 12), std::string("\0\0ABCDEFGH\0\0", 12));
  EXPECT_EQ(channel.Position(), size + 5);
  channel.Close();

  int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(descriptor, 0);
  char bytes[8] = {};
  EXPECT_EQ(::pread(descriptor, bytes, 8, size - 4), 8);
  ::close(descriptor);
  EXPECT_EQ(std::string(bytes, 8), "ABCDEFGH");
  EXPECT_EQ(std::filesystem::file_size(path),
            static_cast<std::uintmax_t>(size + 4));
}

}  // namespace
}  // namespace kv
