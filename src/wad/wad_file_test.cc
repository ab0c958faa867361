// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/wad_file.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "support/memory_file_system.h"

namespace kv {
namespace {

// Checks how WadFile opens, reads, writes and closes a file, and what its faults tell the user,
// over a file system in memory that can refuse access or fail on demand. The opening cases go
// through OpenFault, which turns the outcome into three texts that are compared as one value. The
// other tests work on an open WadFile and then look at the stored contents, the read count or the
// files still open.
constexpr char kPath[] = "dir/Game.wad";

// The span borrows the text's memory, so the text must outlive it; the string literals passed here
// do.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// What the system's fault nested in fault says, which standard error adds;
// empty when there is none.
std::string CauseOf(const std::exception& fault) {
  try {
    // Does nothing when no fault is nested, and control then falls through to the empty string.
    std::rethrow_if_nested(fault);
  } catch (const std::exception& cause) {
    return cause.what();
  }
  return "";
}

// The three differ on purpose: message is what the screen shows, report what standard error gets,
// and cause the nested system fault.
struct OpenFaultText {
  std::string message;
  std::string report;
  std::string cause;
  bool operator==(const OpenFaultText&) const = default;
};

// The user's message of the fault that opening throws, its report and its
// cause.
OpenFaultText OpenFault(MemoryFileSystem& files, FileAccess access) {
  try {
    // The shown path differs in case from kPath, so a mix-up of the two in message or report would
    // be seen.
    WadFile::Open(files, kPath, access, "DIR/GAME.WAD");
  } catch (const UserFault& fault) {
    return {fault.what(), fault.report(), CauseOf(fault)};
  }
  // Matches no expected message, so an open that wrongly succeeds fails the comparison.
  return {"opened", "", ""};
}

TEST(WadFileTest, OpenFaultsNameWhatTheUserCanDo) {
  struct Case {
    const char* what;
    void (*prepare)(MemoryFileSystem&);
    FileAccess access;
    OpenFaultText fault;
  };
  // A missing file asked for read-write fails twice, at the open and at the read-only probe, and
  // is reported as not found. Without write access the probe succeeds, so the first open's fault
  // is nested in the other message.
  const Case cases[] = {
      {"a missing file",
       [](MemoryFileSystem&) {},
       FileAccess::kReadWrite,
       {"FILE NOT FOUND DIR/GAME.WAD", "FILE NOT FOUND dir/Game.wad", ""}},
      {"a directory",
       [](MemoryFileSystem& f) { f.AddDirectory(kPath); },
       FileAccess::kReadWrite,
       {"FILE NOT FOUND DIR/GAME.WAD",
        "FILE NOT FOUND dir/Game.wad: Is a directory", ""}},
      {"a missing file, read-only",
       [](MemoryFileSystem&) {},
       FileAccess::kRead,
       {"FILE NOT FOUND DIR/GAME.WAD", "FILE NOT FOUND dir/Game.wad", ""}},
      {"a file without write access",
       [](MemoryFileSystem& f) {
         f.Add(kPath, "IWAD");
         f.SetReadOnly(kPath);
       },
       FileAccess::kReadWrite,
       {"CANNOT OPEN WAD FOR WRITING", "CANNOT OPEN WAD FOR WRITING",
        "cannot open dir/Game.wad: Permission denied"}},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    c.prepare(files);
    EXPECT_EQ(OpenFault(files, c.access), c.fault) << c.what;
    // Also covers the file that the read-only probe opened, which must not stay open.
    EXPECT_EQ(files.openFiles(), 0) << c.what;
  }
}

TEST(WadFileTest, ReadOnlyFileOpensForReading) {
  MemoryFileSystem files;
  files.Add(kPath, "IWAD");
  files.SetReadOnly(kPath);
  WadFile wad = WadFile::Open(files, kPath, FileAccess::kRead, kPath);
  EXPECT_EQ(wad.ReadAt(0, 4), "IWAD");
}

TEST(WadFileTest, SizeIsTheOpenFilesAndBytesPastItAreNul) {
  MemoryFileSystem files;
  files.Add(kPath, "0123456789");
  WadFile wad = WadFile::Open(files, kPath, FileAccess::kReadWrite, kPath);
  EXPECT_EQ(wad.size(), 10u);
  // Four bytes remain from offset 6, so four are read and the other four filled with NUL.
  EXPECT_EQ(wad.ReadAt(6, 8), std::string("6789\0\0\0\0", 8));
  EXPECT_EQ(wad.ReadAt(10, 3), std::string(3, '\0'));
  // Far past the end, past 4 GiB, no read reaches the file.
  const int calls = files.readCalls();
  EXPECT_EQ(wad.ReadAt((std::uint64_t{5} << 30) + 3, 8), std::string(8, '\0'));
  EXPECT_EQ(files.readCalls(), calls);
  wad.WriteAt(2, Bytes("AB"));
  wad.Close();
  EXPECT_EQ(files.Contents(kPath), "01AB456789");
  EXPECT_EQ(files.openFiles(), 0);
}

TEST(WadFileTest, ReadAndWriteErrorsSayWhatFailed) {
  MemoryFileSystem files;
  files.Add(kPath, "0123456789");
  WadFile wad = WadFile::Open(files, kPath, FileAccess::kReadWrite, kPath);
  // Set after Open, so that the fault strikes the read itself.
  files.FailReadsAfter(0);
  try {
    wad.ReadAt(0, 4);
    ADD_FAILURE() << "the read should fault";
  } catch (const UserFault& fault) {
    EXPECT_STREQ(fault.what(), "READ ERROR ON WAD FILE");
    EXPECT_EQ(CauseOf(fault), "cannot read dir/Game.wad: injected fault");
  }
  // Of the 8 bytes, 3 reach the file before the failure, so bytesWritten is 3 and the old contents
  // follow from offset 3.
  files.CutWritesAfterBytes(3);
  try {
    wad.WriteAt(0, Bytes("ABCDEFGH"));
    ADD_FAILURE() << "the write should fault";
  } catch (const WadWriteFault& fault) {
    EXPECT_STREQ(fault.what(), "WRITE ERROR ON WAD FILE");
    EXPECT_EQ(CauseOf(fault), "cannot write dir/Game.wad: no space left");
    EXPECT_EQ(fault.bytesWritten(), 3u);
  }
  EXPECT_EQ(files.Contents(kPath), "ABC3456789");
}

}  // namespace
}  // namespace kv
