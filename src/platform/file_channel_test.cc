/*
 * Checks the byte channel's position, padding, write-back and failure rules against an in-memory
 * file system that counts read and write calls and can be told to fail them. Most tests open one
 * 1000-byte file, act on the channel, then compare its position, the call counts and the bytes the
 * file ends up with. Held-back writes reach the file only at a flush, a close or the next
 * prefetch, so a test that compares contents after a prefetched write must first cause one of
 * these. The edge-case and read-table tests run once for each kind of prefetch, since the hint may
 * change call counts but no result. The last tests run seeded random operations on the channel and
 * on a plain string model side by side.
 */
#include "platform/file_channel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "base/fault.h"
#include "support/memory_file_system.h"

namespace kv {
namespace {

// Tests that derive from ChannelTest find this file already added; ChannelOpenTest starts without
// it and prepares its own.
constexpr char kPath[] = "GAME.WAD";
// Literal positions and windows below rely on this length: the test lump ends exactly at byte
// 1000, and the middle window is worked out from half of it.
constexpr std::int64_t kLength = 1000;

// Bytes without a NUL among them, so that a NUL in a read can only come from
// past the end of the file.
std::string Pattern(std::size_t length, int seed = 0) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) {
    // The remainder is 0 to 254, so adding 1 gives 1 to 255 and never NUL. With seed 0, byte 0 is
    // 1 and byte 7 is 259 % 255 + 1 = 5. As 37 and 255 share no factor, a value comes back only
    // after 255 bytes, so a read that is off by a few bytes shows up.
    bytes[i] = static_cast<char>(1 + (i * 37 + seed) % 255);
  }
  return bytes;
}

// The file's bytes at a 1-based position as the channel's rules give them:
// NUL where the file has none.
std::string BytesAt(const std::string& file, std::int64_t position,
                    std::size_t n) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i) {
    // Position 1 is offset 0. For a 1000-byte file, position 1001 gives offset 1000, which fails
    // the test below and leaves the NUL in place. The position must be at least 1, or the unsigned
    // offset wraps.
    std::size_t offset = static_cast<std::size_t>(position - 1) + i;
    if (offset < file.size()) bytes[i] = file[offset];
  }
  return bytes;
}

// The ways a test can use the prefetch hint; every rule must hold the same
// under each of them.
enum class Prefetching { kNone, kWholeFile, kMiddle, kAcrossTheEnd };

// The result becomes part of a test's name, so it must be unique for each value and hold only
// letters, digits or underscores, as GoogleTest requires.
std::string NameOf(Prefetching prefetching) {
  switch (prefetching) {
    case Prefetching::kNone:
      return "NoPrefetch";
    case Prefetching::kWholeFile:
      return "WholeFile";
    case Prefetching::kMiddle:
      return "Middle";
    case Prefetching::kAcrossTheEnd:
      return "AcrossTheEnd";
  }
  return "";
}

// kMiddle covers bytes 480 to 539, so both its edges lie inside the file. kAcrossTheEnd starts at
// 970 and asks for 500 bytes, of which the file has 31.
void Prefetch(FileChannel& channel, Prefetching prefetching) {
  switch (prefetching) {
    case Prefetching::kNone:
      return;
    case Prefetching::kWholeFile:
      return channel.Prefetch(1, kLength);
    case Prefetching::kMiddle:
      return channel.Prefetch(kLength / 2 - 20, 60);
    case Prefetching::kAcrossTheEnd:
      return channel.Prefetch(kLength - 30, 500);
  }
}

// A new kind of prefetch must be added here as well as to the two switches above, or no test will
// run with it.
constexpr Prefetching kAllPrefetching[] = {
    Prefetching::kNone, Prefetching::kWholeFile, Prefetching::kMiddle,
    Prefetching::kAcrossTheEnd};

// The order of the members matters: the channel is built from files and must be destroyed before
// it. The file is added in the constructor's body, after all members exist, which is early enough
// because the channel opens nothing until a test asks it to.
class ChannelTest : public ::testing::Test {
 protected:
  ChannelTest() { files.Add(kPath, original); }

  std::string original = Pattern(kLength);
  MemoryFileSystem files;
  FileChannel channel{files};
};

// ---- The edge cases of a file of length L, under every kind of prefetch.

class ChannelRulesTest : public ChannelTest,
                         public ::testing::WithParamInterface<Prefetching> {
 protected:
  // Byte access is used because the rules cover writes as well as reads. The prefetch must follow
  // the open, as it faults on a closed channel.
  void SetUp() override {
    channel.OpenForByteAccess(kPath);
    Prefetch(channel, GetParam());
  }
};

TEST_P(ChannelRulesTest, SixteenBytesEndingAtTheLastByteAreTheLastSixteen) {
  // Position 985 is offset 984, so the 16 bytes are 985 to 1000 and the position ends one past the
  // last byte, at 1001.
  EXPECT_EQ(channel.ReadAt(kLength - 15, 16), original.substr(kLength - 16));
  EXPECT_EQ(channel.Position(), kLength + 1);
}

TEST_P(ChannelRulesTest, ReadRunningOffTheEndIsPaddedWithNul) {
  // Reading 16 bytes from 986 finds 15 in the file and one past it. The position moves by 15 to
  // 1001, not by 16.
  std::string expected = original.substr(kLength - 15) + std::string(1, '\0');
  EXPECT_EQ(channel.ReadAt(kLength - 14, 16), expected);
  EXPECT_EQ(channel.Position(), kLength + 1);
}

TEST_P(ChannelRulesTest, WriteBehindAReadOverwritesExactlyTheBytesRead) {
  const std::int64_t p = kLength / 2 - 4;  // inside every prefetched range
  ASSERT_EQ(channel.ReadAt(p, 8), original.substr(p - 1, 8));
  ASSERT_EQ(channel.Position(), p + 8);

  // The read from 496 leaves the position at 504, and 504 - 8 leads back to 496. This is the step
  // by which a walk replaces a field it has just read.
  channel.WriteAt(channel.Position() - 8, "NEWNAME1");

  EXPECT_EQ(channel.Position(), p + 8);
  EXPECT_EQ(channel.ReadAt(p, 8), "NEWNAME1");
  channel.Close();
  std::string expected = original;
  expected.replace(p - 1, 8, "NEWNAME1");
  EXPECT_EQ(files.Contents(kPath), expected);
}

TEST_P(ChannelRulesTest, ReadAtTheCurrentPositionAdvancesByTheBytesThatExist) {
  // From 998, two bytes take the position to 1000. The next read finds only byte 1000 and stops at
  // 1001, and a further read there gives only NULs and moves nothing.
  channel.SetPosition(kLength - 2);
  EXPECT_EQ(channel.Read(2), original.substr(kLength - 3, 2));
  EXPECT_EQ(channel.Position(), kLength);
  EXPECT_EQ(channel.Read(4),
            original.substr(kLength - 1) + std::string(3, '\0'));
  EXPECT_EQ(channel.Position(), kLength + 1);
  EXPECT_EQ(channel.Read(4), std::string(4, '\0'));
  EXPECT_EQ(channel.Position(), kLength + 1);
}

TEST_P(ChannelRulesTest, EmptyWriteChangesNeitherPositionNorFile) {
  channel.SetPosition(7);
  const int writesBefore = files.writeCalls();
  // The target differs from the current position, so a write that moved the position before
  // noticing the empty text would be caught. It also lies past the end, so one that grew the file
  // would be caught too.
  channel.WriteAt(kLength + 50, "");
  // A write that was wrongly held back would not show in the call count until it is flushed.
  channel.Flush();
  EXPECT_EQ(channel.Position(), 7);
  EXPECT_EQ(files.writeCalls(), writesBefore);
  channel.Close();
  EXPECT_EQ(files.Contents(kPath), original);
}

TEST_P(ChannelRulesTest, WritePastTheEndGrowsTheFile) {
  // The two letters go to 1003 and 1004, so bytes 1001 and 1002 come into being as NUL. The read
  // from 999 then gives two old bytes, the two NULs of the gap, the letters, and two NULs for 1005
  // and 1006, which the file still lacks.
  channel.WriteAt(kLength + 3, "ab");
  EXPECT_EQ(channel.Position(), kLength + 5);
  EXPECT_EQ(channel.ReadAt(kLength - 1, 8), original.substr(kLength - 2) +
                                                std::string(2, '\0') + "ab" +
                                                std::string(2, '\0'));
  channel.Close();
  EXPECT_EQ(files.Contents(kPath), original + std::string(2, '\0') + "ab");
}

TEST_P(ChannelRulesTest, PositionBelowOneIsAFaultAndChangesNothing) {
  // The empty read and the empty write are here because the position must be checked before the
  // shortcut for having nothing to do.
  const std::vector<std::function<void(std::int64_t)>> operations = {
      [&](std::int64_t p) { channel.ReadAt(p, 8); },
      [&](std::int64_t p) { channel.ReadAt(p, 0); },
      [&](std::int64_t p) { channel.WriteAt(p, "XXXXXXXX"); },
      [&](std::int64_t p) { channel.WriteAt(p, ""); },
      [&](std::int64_t p) { channel.SetPosition(p); },
      [&](std::int64_t p) { channel.Prefetch(p, 8); },
  };
  // Any value other than 1 serves, so that a fault which reset the position to its starting value
  // would be seen.
  channel.SetPosition(5);
  // The smallest 64-bit value matters because subtracting 1 from it overflows, so the range check
  // has to come before any arithmetic.
  for (std::int64_t bad : {std::int64_t{0}, std::int64_t{-1},
                           std::numeric_limits<std::int64_t>::min()}) {
    for (std::size_t i = 0; i < operations.size(); ++i) {
      SCOPED_TRACE("operation " + std::to_string(i) + " at " +
                   std::to_string(bad));
      EXPECT_THROW(operations[i](bad), Fault);
      // Unlike a read or write error, a bad position leaves the channel open and usable.
      EXPECT_TRUE(channel.isOpen());
      EXPECT_EQ(channel.Position(), 5);
    }
  }
  channel.Close();
  EXPECT_EQ(files.Contents(kPath), original);
}

INSTANTIATE_TEST_SUITE_P(EveryPrefetch, ChannelRulesTest,
                         ::testing::ValuesIn(kAllPrefetching),
                         [](const auto& info) { return NameOf(info.param); });

// ---- Reads across the file, as a table.

struct ReadCase {
  std::int64_t position;
  std::size_t n;
  // Written out in the table rather than computed, so the expected position does not depend on the
  // same arithmetic as the channel. A read that starts past the end leaves the position where it
  // was asked to start.
  std::int64_t positionAfter;
};

// Each test takes one pairing of a read and a prefetch; the 10 reads and 4 prefetches give 40
// tests.
class ChannelReadTableTest
    : public ChannelTest,
      public ::testing::WithParamInterface<std::tuple<ReadCase, Prefetching>> {
};

TEST_P(ChannelReadTableTest, GivesNBytesAndAdvancesByThoseThatExist) {
  const auto& [read, prefetching] = GetParam();
  channel.OpenForByteAccess(kPath);
  Prefetch(channel, prefetching);

  EXPECT_EQ(channel.ReadAt(read.position, read.n),
            BytesAt(original, read.position, read.n));
  EXPECT_EQ(channel.Position(), read.positionAfter);
}

// In the last row, 60 bytes from 960 find 41 in the file and 19 past it, so the position ends at
// 1001. With the window that starts at 970, the first 10 of these bytes lie before it, so the
// window alone cannot serve the read.
constexpr ReadCase kReadCases[] = {
    {1, 8, 9},                                 // the first bytes
    {1, 0, 1},                                 // nothing asked
    {kLength, 1, kLength + 1},                 // the last byte
    {kLength + 1, 4, kLength + 1},             // just past the end
    {kLength + 100, 3, kLength + 100},         // far past the end
    {1, kLength + 5, kLength + 1},             // the whole file and more
    {kLength / 2 - 30, 30, kLength / 2},       // up to a buffer's start
    {kLength / 2 - 25, 30, kLength / 2 + 5},   // across a buffer's start
    {kLength / 2 + 35, 30, kLength / 2 + 65},  // across a buffer's end
    {kLength - 40, 60, kLength + 1},           // across a buffer into NULs
};

INSTANTIATE_TEST_SUITE_P(
    Reads, ChannelReadTableTest,
    ::testing::Combine(::testing::ValuesIn(kReadCases),
                       ::testing::ValuesIn(kAllPrefetching)));

// ---- Opening.

TEST_F(ChannelTest, AppendingReportsLengthPlusOneAndWritesNothing) {
  channel.OpenForAppending(kPath);
  EXPECT_EQ(channel.Position(), kLength + 1);
  channel.Close();
  EXPECT_EQ(files.writeCalls(), 0);
  EXPECT_EQ(files.Contents(kPath), original);
}

TEST_F(ChannelTest, ReadingAndByteAccessStartAtTheFirstByte) {
  channel.OpenForReading(kPath);
  EXPECT_EQ(channel.Position(), 1);
  EXPECT_EQ(channel.Read(3), original.substr(0, 3));
  // The read above left the position at 4; opening again, even the same file, must take it back to
  // 1.
  channel.OpenForByteAccess(kPath);
  EXPECT_EQ(channel.Position(), 1);
  EXPECT_EQ(files.readCalls(), 1);  // opening reads nothing
}

// One row pairs a state of the file system with one of the three ways to open, and says whether
// the open should succeed.
struct OpenCase {
  const char* name;
  std::function<void(MemoryFileSystem&)> prepare;
  std::function<void(FileChannel&)> open;
  bool opens;
};

// Not derived from ChannelTest, whose file would already be there: each row needs an empty file
// system to prepare.
class ChannelOpenTest : public ::testing::TestWithParam<OpenCase> {};

TEST_P(ChannelOpenTest, OpensOnlyWhatTheAccessAllows) {
  MemoryFileSystem files;
  GetParam().prepare(files);
  FileChannel channel(files);

  if (GetParam().opens) {
    GetParam().open(channel);
    EXPECT_TRUE(channel.isOpen());
    EXPECT_EQ(files.openFiles(), 1);
  } else {
    EXPECT_THROW(GetParam().open(channel), FileOpenFault);
    EXPECT_FALSE(channel.isOpen());
    // A refused open must not leave a file handle behind, which the channel's own state alone
    // would not show.
    EXPECT_EQ(files.openFiles(), 0);
  }
}

void NoFile(MemoryFileSystem&) {}
void Directory(MemoryFileSystem& files) { files.AddDirectory(kPath); }
void ReadOnlyFile(MemoryFileSystem& files) {
  files.Add(kPath, "PWAD");
  files.SetReadOnly(kPath);
}
void ForReading(FileChannel& channel) { channel.OpenForReading(kPath); }
void ForAppending(FileChannel& channel) { channel.OpenForAppending(kPath); }
void ForByteAccess(FileChannel& channel) { channel.OpenForByteAccess(kPath); }

// Three states times three ways to open. Only the read-only file opened for reading succeeds,
// since appending and byte access both need write access.
INSTANTIATE_TEST_SUITE_P(
    Opens, ChannelOpenTest,
    ::testing::Values(
        OpenCase{"MissingForReading", NoFile, ForReading, false},
        OpenCase{"MissingForAppending", NoFile, ForAppending, false},
        OpenCase{"MissingForByteAccess", NoFile, ForByteAccess, false},
        OpenCase{"DirectoryForReading", Directory, ForReading, false},
        OpenCase{"DirectoryForAppending", Directory, ForAppending, false},
        OpenCase{"DirectoryForByteAccess", Directory, ForByteAccess, false},
        OpenCase{"ReadOnlyForReading", ReadOnlyFile, ForReading, true},
        OpenCase{"ReadOnlyForAppending", ReadOnlyFile, ForAppending, false},
        OpenCase{"ReadOnlyForByteAccess", ReadOnlyFile, ForByteAccess, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelTest, OpeningAnotherFileClosesTheFirstAndWritesItsHeldBytes) {
  files.Add("OTHER.WAD", "IWAD");
  channel.OpenForByteAccess(kPath);
  channel.Prefetch(1, kLength);
  channel.WriteAt(11, "STARTAN3");

  // The write above is still held in a window over the whole first file. Opening must write it
  // back through the old file, and then drop the window, or the read below at position 1 would
  // give the first file's bytes.
  channel.OpenForReading("OTHER.WAD");

  EXPECT_EQ(files.openFiles(), 1);
  EXPECT_EQ(channel.Position(), 1);
  EXPECT_EQ(channel.Read(4), "IWAD");
  EXPECT_EQ(files.Contents(kPath).substr(10, 8), "STARTAN3");
}

TEST_F(ChannelTest, FailedOpenLeavesTheChannelClosed) {
  channel.OpenForByteAccess(kPath);
  // The open file is closed before the new one is tried, so a failure leaves no file open rather
  // than falling back to the first.
  EXPECT_THROW(channel.OpenForReading("NOSUCH.WAD"), FileOpenFault);
  EXPECT_FALSE(channel.isOpen());
  EXPECT_EQ(files.openFiles(), 0);
}

// ---- A closed channel.

TEST_F(ChannelTest, EveryOperationButCloseFaultsOnAClosedChannel) {
  // The zero-length read and the empty write are included because they fault on a closed channel
  // even though they would touch no bytes.
  const std::vector<std::function<void()>> operations = {
      [&] { channel.Position(); },     [&] { channel.SetPosition(1); },
      [&] { channel.Read(1); },        [&] { channel.Read(0); },
      [&] { channel.ReadAt(1, 1); },   [&] { channel.WriteAt(1, "x"); },
      [&] { channel.WriteAt(1, ""); }, [&] { channel.Prefetch(1, 8); },
      [&] { channel.Flush(); },
  };
  // Shared by both ways a channel can be closed, never opened and closed after use, so that they
  // are held to the same rule.
  auto expectAllFault = [&] {
    for (std::size_t i = 0; i < operations.size(); ++i) {
      SCOPED_TRACE("operation " + std::to_string(i));
      EXPECT_THROW(operations[i](), Fault);
    }
  };
  {
    SCOPED_TRACE("never opened");
    EXPECT_FALSE(channel.isOpen());
    expectAllFault();
  }
  channel.OpenForByteAccess(kPath);
  channel.Close();
  {
    SCOPED_TRACE("closed");
    EXPECT_FALSE(channel.isOpen());
    EXPECT_EQ(files.openFiles(), 0);
    expectAllFault();
  }
  EXPECT_NO_THROW(channel.Close());
  EXPECT_EQ(files.Contents(kPath), original);
}

// ---- Positions beyond 32 bits.

TEST_F(ChannelTest, PositionsPastFourGibibytesStayExact) {
  // This is 5368709123. Cut to 32 bits it would come back as 1073741827, so any narrowing on the
  // way shows. The read lies far past the end and therefore leaves the position unchanged.
  const std::int64_t far = (std::int64_t{5} << 30) + 3;
  channel.OpenForByteAccess(kPath);
  channel.SetPosition(far);
  EXPECT_EQ(channel.Position(), far);
  EXPECT_EQ(channel.Read(8), std::string(8, '\0'));
  EXPECT_EQ(channel.Position(), far);
}

TEST_F(ChannelTest, PositionArithmeticPastTheLargestPositionIsAFault) {
  const std::int64_t last = std::numeric_limits<std::int64_t>::max();
  channel.OpenForByteAccess(kPath);
  // Two bytes from the largest position would put the next position past what 64 bits can hold.
  // The read below faults for the same reason, though no byte exists there and a nearer read would
  // give NULs.
  EXPECT_THROW(channel.WriteAt(last, "ab"), Fault);
  EXPECT_THROW(channel.ReadAt(last - 1, 5), Fault);
  EXPECT_EQ(files.writeCalls(), 0);
  channel.Close();
  EXPECT_EQ(files.Contents(kPath), original);
}

// ---- Read and write errors.

TEST_F(ChannelTest, ReadErrorClosesTheChannel) {
  channel.OpenForByteAccess(kPath);
  // Set after the open, so that the first read call from here on fails.
  files.FailReadsAfter(0);
  EXPECT_THROW(channel.ReadAt(1, 8), FileReadFault);
  EXPECT_FALSE(channel.isOpen());
  EXPECT_EQ(files.openFiles(), 0);
  EXPECT_THROW(channel.Position(), Fault);
}

TEST_F(ChannelTest, WriteErrorClosesTheChannelAndChangesNothing) {
  channel.OpenForByteAccess(kPath);
  files.FailWritesAfter(0);
  // Without a prefetch nothing is held back, so the error comes out of the write itself and not
  // out of a later flush or close.
  EXPECT_THROW(channel.WriteAt(1, "abc"), FileWriteFault);
  EXPECT_FALSE(channel.isOpen());
  EXPECT_EQ(files.openFiles(), 0);
  EXPECT_EQ(files.Contents(kPath), original);
}

TEST_F(ChannelTest, PrefetchReadErrorClosesTheChannel) {
  channel.OpenForByteAccess(kPath);
  files.FailReadsAfter(0);
  // Though a prefetch is only a hint, its read error is not swallowed: it faults and closes the
  // channel like that of any other read.
  EXPECT_THROW(channel.Prefetch(1, 100), FileReadFault);
  EXPECT_FALSE(channel.isOpen());
  EXPECT_EQ(files.openFiles(), 0);
}

TEST_F(ChannelTest, WriteOnAChannelOpenForReadingFaultsAtOnce) {
  channel.OpenForReading(kPath);
  channel.Prefetch(1, kLength);
  // The bytes are in the window, but the window is not writable, so the inline path declines the
  // write. The fault must come now and not at the close, far from the call that caused it.
  EXPECT_THROW(channel.WriteAt(5, "abc"), FileWriteFault);
  EXPECT_FALSE(channel.isOpen());
  EXPECT_EQ(files.Contents(kPath), original);
}

// A fault in the middle of a prefetched walk: the writes made before it
// reach the file as they would have without the buffer.
TEST_F(ChannelTest, ReadErrorStillWritesWhatWasHeldBack) {
  channel.OpenForByteAccess(kPath);
  channel.Prefetch(1, 100);
  channel.WriteAt(11, "STARTAN3");
  files.FailReadsAfter(0);

  // Byte 500 lies outside the window of bytes 1 to 100, so this read goes to the file and fails.
  // Closing the channel after the error then writes back the held bytes.
  EXPECT_THROW(channel.ReadAt(500, 8), FileReadFault);

  EXPECT_FALSE(channel.isOpen());
  std::string expected = original;
  expected.replace(10, 8, "STARTAN3");
  EXPECT_EQ(files.Contents(kPath), expected);
}

TEST_F(ChannelTest, ReadErrorThenWriteBackErrorReportsBoth) {
  channel.OpenForByteAccess(kPath);
  channel.Prefetch(1, 100);
  channel.WriteAt(11, "STARTAN3");
  files.FailReadsAfter(0);
  files.FailWritesAfter(0);

  // The message has to be inspected, so the fault is caught here. When the write-back fails too,
  // the type thrown is the write fault, but its text must still tell of the read error that came
  // first.
  try {
    channel.ReadAt(500, 8);
    FAIL() << "the read should fault";
  } catch (const FileWriteFault& fault) {
    EXPECT_NE(std::string(fault.what()).find("cannot read"), std::string::npos)
        << fault.what();
    EXPECT_NE(std::string(fault.what()).find("cannot write"), std::string::npos)
        << fault.what();
  }
  EXPECT_FALSE(channel.isOpen());
  EXPECT_EQ(files.Contents(kPath), original);
}

TEST_F(ChannelTest, FailedWriteBackOnCloseStillClosesTheChannel) {
  channel.OpenForByteAccess(kPath);
  channel.Prefetch(1, 100);
  channel.WriteAt(11, "STARTAN3");
  files.FailWritesAfter(0);

  EXPECT_THROW(channel.Close(), FileWriteFault);

  EXPECT_FALSE(channel.isOpen());
  EXPECT_EQ(files.openFiles(), 0);
  // Writes still fail at this point, so a second close that tried the held bytes again would
  // throw. They are given up with the first failure.
  EXPECT_NO_THROW(channel.Close());
  EXPECT_EQ(files.Contents(kPath), original);
}

TEST_F(ChannelTest, FailedFlushClosesTheChannel) {
  channel.OpenForByteAccess(kPath);
  channel.Prefetch(1, 100);
  channel.WriteAt(11, "STARTAN3");
  files.FailWritesAfter(0);

  EXPECT_THROW(channel.Flush(), FileWriteFault);
  EXPECT_FALSE(channel.isOpen());
  EXPECT_EQ(files.openFiles(), 0);
}

// ---- Prefetch: one read of the lump, one write of a level's changes.

constexpr std::int64_t kLumpStart = 101;
// 30 records of 30 bytes are 900 bytes, so the lump runs from 101 to 1000 and ends with the file.
constexpr int kRecords = 30;
constexpr int kRecordSize = 30;
// Offsets within a record, each of an 8-byte field; the last ends at offset 27, inside the 30
// bytes, and none overlap.
constexpr int kTextureFields[] = {4, 12, 20};

// Walks a lump of side definitions as the rewriting does: reads every
// texture field and writes a new name over two in three of them. Returns
// the names read.
std::vector<std::string> WalkLevel(FileChannel& channel) {
  std::vector<std::string> namesRead;
  for (int record = 0; record < kRecords; ++record) {
    for (int field : kTextureFields) {
      // For record 2 and field 12 this is 101 + 60 + 12 = 173.
      std::int64_t at = kLumpStart + record * kRecordSize + field;
      namesRead.push_back(channel.ReadAt(at, 8));
      // The three offsets leave remainders 1, 0 and 2, so exactly one field per record is skipped,
      // and which one changes: 12 in record 0, 20 in record 1, 4 in record 2. That makes 60 writes
      // with untouched names between them.
      if ((record + field) % 3 != 0) {
        // Five digits after the prefix make exactly 8 bytes; the largest number is 10000 + 290 +
        // 20 = 10310. The names are all different, as the last digit tells the field and the rest
        // the record.
        channel.WriteAt(channel.Position() - 8,
                        "TEX" + std::to_string(10000 + record * 10 + field));
      }
    }
  }
  return namesRead;
}

// The same walk applied to the file's bytes directly.
std::string WalkedFile(std::string file) {
  for (int record = 0; record < kRecords; ++record) {
    for (int field : kTextureFields) {
      // This condition and the name below must stay the same as in WalkLevel, or the comparisons
      // fail for no fault of the channel.
      if ((record + field) % 3 != 0) {
        std::size_t offset = kLumpStart - 1 + record * kRecordSize + field;
        file.replace(offset, 8,
                     "TEX" + std::to_string(10000 + record * 10 + field));
      }
    }
  }
  return file;
}

TEST_F(ChannelTest, PrefetchedLevelIsReadOnceAndWrittenInOneCall) {
  channel.OpenForByteAccess(kPath);
  channel.Prefetch(kLumpStart, kRecords * kRecordSize);
  ASSERT_EQ(files.readCalls(), 1);

  std::vector<std::string> namesRead = WalkLevel(channel);

  EXPECT_EQ(files.readCalls(), 1);
  EXPECT_EQ(files.writeCalls(), 0);
  // All 60 writes are still in the window only, so the file must not have changed yet.
  EXPECT_EQ(files.Contents(kPath), original);
  channel.Flush();
  // The window keeps one range from the first changed byte to the last, here offsets 4 to 897, and
  // not a list of writes. Unchanged bytes inside the range are written again with the values they
  // already have.
  EXPECT_EQ(files.writeCalls(), 1);
  EXPECT_EQ(files.Contents(kPath), WalkedFile(original));
  std::size_t i = 0;
  for (int record = 0; record < kRecords; ++record) {
    for (int field : kTextureFields) {
      // Each field is read before it is overwritten, so the names must be those of the original
      // file.
      EXPECT_EQ(
          namesRead[i++],
          BytesAt(original, kLumpStart + record * kRecordSize + field, 8));
    }
  }
}

TEST_F(ChannelTest, WalkGivesTheSameReadsAndFileWithAndWithoutPrefetch) {
  // A second file system keeps the two walks apart; on a shared one, the writes of one could show
  // in the reads of the other.
  MemoryFileSystem plainFiles;
  plainFiles.Add(kPath, original);
  FileChannel plain(plainFiles);
  plain.OpenForByteAccess(kPath);
  channel.OpenForByteAccess(kPath);
  channel.Prefetch(kLumpStart, kRecords * kRecordSize);

  EXPECT_EQ(WalkLevel(channel), WalkLevel(plain));
  EXPECT_EQ(channel.Position(), plain.Position());

  channel.Close();
  plain.Close();
  EXPECT_EQ(files.Contents(kPath), plainFiles.Contents(kPath));
  // Comparing with the expected bytes as well catches a mistake that both channels share.
  EXPECT_EQ(files.Contents(kPath), WalkedFile(original));
}

TEST_F(ChannelTest, NextPrefetchAndCloseWriteBackWhatWasHeld) {
  channel.OpenForByteAccess(kPath);
  channel.Prefetch(1, 100);
  channel.WriteAt(11, "AAAAAAAA");
  // Moving the window must first write back what the old one held, which accounts for the one
  // write counted below.
  channel.Prefetch(201, 100);
  EXPECT_EQ(files.writeCalls(), 1);
  EXPECT_EQ(files.Contents(kPath).substr(10, 8), "AAAAAAAA");
  channel.WriteAt(211, "BBBBBBBB");
  channel.Close();
  EXPECT_EQ(files.writeCalls(), 2);
  EXPECT_EQ(files.Contents(kPath).substr(210, 8), "BBBBBBBB");
}

TEST_F(ChannelTest, BufferHoldsNoMoreThanWasAsked) {
  channel.OpenForByteAccess(kPath);
  channel.Prefetch(101, 50);
  // The window covers 101 to 150. This read fits exactly and needs no further call, while byte 151
  // just after it and byte 100 just before it each cost one.
  channel.ReadAt(101, 50);
  EXPECT_EQ(files.readCalls(), 1);
  channel.ReadAt(151, 1);
  EXPECT_EQ(files.readCalls(), 2);
  channel.ReadAt(100, 1);
  EXPECT_EQ(files.readCalls(), 3);
}

// A damaged directory may claim any length for a lump.
TEST_F(ChannelTest, PrefetchOfAnyLengthTakesOnlyWhatTheFileHas) {
  channel.OpenForByteAccess(kPath);
  // Adding this length to the position would overflow, so it has to be cut to the 10 bytes from
  // 991 to the end.
  channel.Prefetch(kLength - 9, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(channel.ReadAt(kLength - 9, 10), original.substr(kLength - 10));
  EXPECT_EQ(files.readCalls(), 1);
  EXPECT_EQ(channel.ReadAt(kLength - 9, 20),
            original.substr(kLength - 10) + std::string(10, '\0'));
  EXPECT_EQ(channel.Position(), kLength + 1);
}

TEST_F(ChannelTest, WriteAcrossTheBufferEdgeIsSeenByLaterReads) {
  channel.OpenForByteAccess(kPath);
  channel.Prefetch(101, 50);
  channel.WriteAt(147, "12345678");  // last four bytes inside, four past
  // Bytes 145 to 150 all lie in the window, so this shows that a write crossing the edge also
  // updates the window's copy and not just the file.
  EXPECT_EQ(channel.ReadAt(145, 6), std::string(original, 144, 2) + "1234");
  EXPECT_EQ(channel.ReadAt(97, 6), std::string(original, 96, 6));
  channel.WriteAt(97, "abcdefgh");  // four bytes before, four inside
  EXPECT_EQ(channel.ReadAt(101, 4), "efgh");
  channel.Close();
  std::string expected = original;
  expected.replace(146, 8, "12345678");
  expected.replace(96, 8, "abcdefgh");
  EXPECT_EQ(files.Contents(kPath), expected);
}

// ---- Every rule at once: random operations against a model of the rules.

// The channel's rules over a string, for comparison.
class ChannelModel {
 public:
  explicit ChannelModel(std::string file) : file_(std::move(file)) {}

  std::string ReadAt(std::int64_t p, std::size_t n) {
    std::string bytes = BytesAt(file_, p, n);
    std::int64_t have = static_cast<std::int64_t>(file_.size()) - (p - 1);
    // The count of bytes from p to the end is negative when p lies beyond it, hence the clamp. In
    // a 1000-byte file, 8 bytes from 998 find 3 and lead to 1001, while a read from 1050 finds
    // -49, taken as 0, and stays.
    position_ = p + std::clamp<std::int64_t>(have, 0, n);
    return bytes;
  }
  void WriteAt(std::int64_t p, const std::string& text) {
    // Without this return, an empty text at 1050 would grow a 1000-byte file to 1049 bytes and
    // move the position.
    if (text.empty()) return;
    std::size_t offset = static_cast<std::size_t>(p - 1);
    if (file_.size() < offset + text.size()) {
      // Filling with NUL up to the end of the text gives a gap the same bytes as the channel must;
      // the text then replaces the last of them.
      file_.resize(offset + text.size(), '\0');
    }
    file_.replace(offset, text.size(), text);
    position_ = p + static_cast<std::int64_t>(text.size());
  }
  void SetPosition(std::int64_t p) { position_ = p; }
  std::int64_t Position() const { return position_; }
  const std::string& file() const { return file_; }

 private:
  std::string file_;
  std::int64_t position_ = 1;
};

class ChannelRandomTest : public ChannelTest,
                          public ::testing::WithParamInterface<int> {};

TEST_P(ChannelRandomTest, EveryOperationMatchesTheRules) {
  // A fixed seed makes a failure repeatable; the trace in the loop names the step that broke.
  std::mt19937 random(GetParam());
  auto between = [&](std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random);
  };
  ChannelModel model(original);
  channel.OpenForByteAccess(kPath);

  for (int step = 0; step < 2000; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    std::int64_t p = between(1, kLength + 60);
    std::size_t n = static_cast<std::size_t>(between(0, 40));
    switch (between(0, 9)) {
      case 0:
        // Neither this nor the flush has a counterpart in the model, because neither may change a
        // position or a byte. The comparisons in this and later steps check that.
        channel.Prefetch(p, static_cast<std::uint64_t>(between(0, 300)));
        break;
      case 1:
        channel.Flush();
        break;
      case 2:
        channel.SetPosition(p);
        model.SetPosition(p);
        break;
      case 3:
      case 4:
        // The channel reads from its own position and the model from its own. They agree because
        // each step ends by comparing them, with an assertion that stops the test at the first
        // difference.
        ASSERT_EQ(channel.Read(n), model.ReadAt(model.Position(), n));
        break;
      case 5:
      case 6:
        ASSERT_EQ(channel.ReadAt(p, n), model.ReadAt(p, n));
        break;
      default: {
        // The step shifts the pattern, so writes over the same place in nearby steps differ and
        // stale bytes are noticed. The text may be empty, which must do nothing on either side.
        std::string text = Pattern(n, step);
        channel.WriteAt(p, text);
        model.WriteAt(p, text);
      }
    }
    ASSERT_EQ(channel.Position(), model.Position());
  }
  channel.Close();
  EXPECT_EQ(files.Contents(kPath), model.file());
}

// The calls the walk makes, which a window serves inline, at positions that
// crowd its edges and the end of the file.
TEST_P(ChannelRandomTest, WalkCallsMatchTheRulesAtTheWindowsEdges) {
  std::mt19937 random(GetParam());
  auto between = [&](std::int64_t low, std::int64_t high) {
    return std::uniform_int_distribution<std::int64_t>(low, high)(random);
  };
  ChannelModel model(original);
  channel.OpenForByteAccess(kPath);
  // These follow the range last asked for, with the end one past its last byte. The channel's
  // window may be shorter, as it covers only bytes the file has.
  std::int64_t windowStart = 1;
  std::int64_t windowEnd = 1;
  auto nearAnEdge = [&] {
    const std::int64_t edges[] = {windowStart, windowEnd, kLength + 1};
    // The third edge is the end of the file as it was at the start; writes may since have moved
    // the real end. The lower bound keeps the position valid when an edge is close to 1.
    return std::max<std::int64_t>(1, edges[between(0, 2)] + between(-10, 10));
  };

  for (int step = 0; step < 2000; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    // Up to 12 bytes takes in empty calls, the 8-byte write that has its own inline copy, and
    // lengths on both sides of it.
    std::size_t n = static_cast<std::size_t>(between(0, 12));
    switch (between(0, 5)) {
      case 0: {
        windowStart = between(1, kLength);
        const std::int64_t length = between(0, 200);
        channel.Prefetch(windowStart, static_cast<std::uint64_t>(length));
        windowEnd = windowStart + length;
        break;
      }
      case 1: {
        const std::int64_t p = nearAnEdge();
        channel.SetPosition(p);
        model.SetPosition(p);
        break;
      }
      case 2:
      case 3: {
        // Filled with something other than NUL, so that padding the channel forgot to write is not
        // mistaken for padding it wrote.
        std::string bytes(n, '\x7f');
        channel.Read(std::span<char>(bytes));
        ASSERT_EQ(bytes, model.ReadAt(model.Position(), n));
        break;
      }
      default: {
        // Half of the writes go near an edge, the others n bytes behind the current position, as
        // in a walk. At position 5 with 12 bytes that would be -7, so it is raised to 1.
        const std::int64_t p =
            between(0, 1) == 0
                ? nearAnEdge()
                : std::max<std::int64_t>(
                      1, channel.Position() - static_cast<std::int64_t>(n));
        std::string text = Pattern(n, step);
        channel.WriteAt(p, text);
        model.WriteAt(p, text);
      }
    }
    ASSERT_EQ(channel.Position(), model.Position());
  }
  channel.Close();
  EXPECT_EQ(files.Contents(kPath), model.file());
}

// The upper bound is not included, so both random tests run with seeds 1 to 8.
INSTANTIATE_TEST_SUITE_P(Seeds, ChannelRandomTest, ::testing::Range(1, 9));

}  // namespace
}  // namespace kv
