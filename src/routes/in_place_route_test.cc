// SPDX-License-Identifier: GPL-2.0-or-later
#include "routes/in_place_route.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_file_system.h"
#include "support/walked_bytes.h"

namespace kv {
namespace {

constexpr char kPath[] = "W.WAD";

using testing::WalkedBytes;

TEST(InPlaceRouteTest, WrittenFieldsReachTheFileInOneWrite) {
  MemoryFileSystem files;
  const std::string file(100, '.');
  files.Add(kPath, file);
  WadFile wad = WadFile::Open(files, kPath, FileAccess::kReadWrite, kPath);
  InPlaceRoute route(wad);
  WalkedBytes walked(file, 10, 60);
  walked.Write(4, "AAAAAAAA").Write(42, "BBBBBBBB");
  route.TakeWalked(walked.Stretch());
  std::string expected = file;
  expected.replace(14, 8, "AAAAAAAA");
  expected.replace(52, 8, "BBBBBBBB");
  EXPECT_EQ(files.Contents(kPath), expected);
  EXPECT_EQ(files.writeCalls(), 1);
  // A stretch without a written field writes nothing.
  route.TakeWalked(WalkedBytes(file, 70, 30).Stretch());
  EXPECT_EQ(files.writeCalls(), 1);
}

// However far a write gets before the disk fails, every changed field holds
// its old name or its new one, never a mix; the fault is the user's.
TEST(InPlaceRouteTest, WriteCutShortLeavesEveryFieldWhole) {
  // Fields at 4, 12 (adjacent) and 34, as upper, lower and the next upper.
  const std::vector<std::uint64_t> fields = {4, 12, 34};
  const std::string file(80, '.');
  for (std::size_t cut = 0; cut <= 38; ++cut) {
    SCOPED_TRACE("cut after " + std::to_string(cut) + " bytes");
    MemoryFileSystem files;
    files.Add(kPath, file);
    WadFile wad = WadFile::Open(files, kPath, FileAccess::kReadWrite, kPath);
    InPlaceRoute route(wad);
    WalkedBytes walked(file, 0, 60);
    for (std::uint64_t field : fields) walked.Write(field, "NEWNAME1");
    files.CutWritesAfterBytes(static_cast<long long>(cut));
    // The fields wholly before the cut: the route says they stand.
    const std::size_t whole = (cut >= 8) + (cut >= 16) + (cut >= 38);
    if (cut < 38) {
      try {
        route.TakeWalked(walked.Stretch());
        ADD_FAILURE() << "the cut write was taken for a whole one";
      } catch (const PartlyTakenFault& fault) {
        EXPECT_STREQ(fault.what(), "WRITE ERROR ON WAD FILE");
        EXPECT_EQ(fault.fieldsTaken(), whole);
      }
    } else {
      route.TakeWalked(walked.Stretch());
    }
    files.CutWritesAfterBytes(-1);
    const std::string after = files.Contents(kPath);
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

// The fields of a window with a hole of a sparse file among them, on a full
// disk: each stretch of them that no hole parts is written at once, and no
// byte goes over the hole, which would need storage the disk lacks.
TEST(InPlaceRouteTest, NoByteIsWrittenOverAHole) {
  MemoryFileSystem files;
  files.Add(kPath, std::string(100, '.'));
  files.PunchHole(kPath, 44, 16);
  const std::string before = files.Contents(kPath);
  WadFile wad = WadFile::Open(files, kPath, FileAccess::kReadWrite, kPath);
  InPlaceRoute route(wad);
  WalkedBytes walked(before, 0, 90);
  for (std::uint64_t field : {4, 12, 34, 64}) walked.Write(field, "NEWNAME1");
  route.TakeWalked(walked.Stretch());
  std::string expected = before;
  for (std::size_t field : {4, 12, 34, 64})
    expected.replace(field, 8, "NEWNAME1");
  EXPECT_EQ(files.Contents(kPath), expected);
  EXPECT_EQ(files.writeCalls(), 2);
}

// A changed field that itself reaches into the hole is written alone, and
// what of it the disk takes is put back; the fields before it stand.
TEST(InPlaceRouteTest, AFieldReachingIntoAHoleOnAFullDiskKeepsItsName) {
  MemoryFileSystem files;
  files.Add(kPath, std::string(100, '.'));
  files.PunchHole(kPath, 38, 22);
  const std::string before = files.Contents(kPath);
  WadFile wad = WadFile::Open(files, kPath, FileAccess::kReadWrite, kPath);
  InPlaceRoute route(wad);
  WalkedBytes walked(before, 0, 90);
  for (std::uint64_t field : {4, 12, 34, 64}) walked.Write(field, "NEWNAME1");
  try {
    route.TakeWalked(walked.Stretch());
    ADD_FAILURE() << "a write into the hole was taken";
  } catch (const PartlyTakenFault& fault) {
    EXPECT_EQ(fault.fieldsTaken(), 2u);
  }
  std::string expected = before;
  for (std::size_t field : {4, 12}) expected.replace(field, 8, "NEWNAME1");
  EXPECT_EQ(files.Contents(kPath), expected);
}

// A name drawn for itself changes no byte, so a field of one that reaches
// into a hole is not written at all, and the run goes on.
TEST(InPlaceRouteTest, ANameDrawnForItselfOverAHoleIsNotWritten) {
  MemoryFileSystem files;
  std::string file(100, '.');
  file.replace(34, 8, std::string("DOOR1\0\0\0", 8));
  files.Add(kPath, file);
  files.PunchHole(kPath, 39, 21);
  WadFile wad = WadFile::Open(files, kPath, FileAccess::kReadWrite, kPath);
  InPlaceRoute route(wad);
  WalkedBytes walked(files.Contents(kPath), 0, 90);
  walked.Write(4, "NEWNAME1")
      .Write(34, std::string("DOOR1\0\0\0", 8))
      .Write(64, "NEWNAME1");
  route.TakeWalked(walked.Stretch());
  std::string expected = file;
  expected.replace(39, 21, 21, '\0');
  expected.replace(4, 8, "NEWNAME1");
  expected.replace(64, 8, "NEWNAME1");
  EXPECT_EQ(files.Contents(kPath), expected);
  EXPECT_EQ(files.writeCalls(), 2);
}

}  // namespace
}  // namespace kv
