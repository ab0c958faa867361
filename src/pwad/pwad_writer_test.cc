// SPDX-License-Identifier: GPL-2.0-or-later
#include "pwad/pwad_writer.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <exception>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/fault.h"
#include "pwad/map_lumps.h"
#include "support/memory_file_system.h"
#include "support/wad_builder.h"
#include "wad/wad_directory.h"

namespace kv {
namespace {

using testing::WadBuilder;

constexpr char kOutput[] = "out/random.wad";
constexpr char kEarlierOutput[] = "PWAD of an earlier run";

struct Lump {
  std::string name;
  std::string data;
};

const std::vector<Lump> kLumps = {
    {"MAP01", "marker data"},
    {"THINGS", std::string(100, 't')},
    {"LINEDEFS", ""},
    {"SIDEDEFS", std::string(3000, 's')},
    {"GL_MAP01", std::string("\0\1\2", 3)},
};

// Adds the lump in pieces of the given size, the last one shorter.
void AddInPieces(PwadWriter& writer, const Lump& lump, std::size_t piece) {
  writer.BeginLump(lump.name);
  for (std::size_t at = 0; at < lump.data.size(); at += piece) {
    writer.AddToLump(std::string_view(lump.data).substr(at, piece));
  }
}

void WritePwad(FileSystem& files, const std::vector<Lump>& lumps,
               std::size_t piece = 64) {
  PwadWriter writer(files, kOutput);
  for (const Lump& lump : lumps) AddInPieces(writer, lump, piece);
  writer.Commit();
}

// Reads the file back: every lump with its data, in directory order.
std::vector<Lump> ReadBack(MemoryFileSystem& files, const std::string& path) {
  const std::string bytes = files.Contents(path);
  EXPECT_EQ(bytes.substr(0, 4), "PWAD");
  std::vector<Lump> lumps;
  for (const testing::BuiltLump& entry : testing::ReadDirectoryOf(bytes)) {
    lumps.push_back({entry.name, bytes.substr(entry.offset, entry.size)});
  }
  return lumps;
}

bool operator==(const Lump& a, const Lump& b) {
  return a.name == b.name && a.data == b.data;
}

void PrintTo(const Lump& lump, std::ostream* out) {
  *out << lump.name << " (" << lump.data.size() << " bytes)";
}

// The lump entries of a written PWAD, for checks on where bytes lie.
std::vector<testing::BuiltLump> EntriesOf(const std::string& pwad) {
  return testing::ReadDirectoryOf(pwad);
}

TEST(PwadWriterTest, WritesAPwadThatReadsBackLumpForLump) {
  for (std::size_t piece : {1, 7, 64, 100000}) {
    SCOPED_TRACE(piece);
    MemoryFileSystem files;
    WritePwad(files, kLumps, piece);
    EXPECT_EQ(ReadBack(files, kOutput), kLumps);
    // Header, lumps back to back, directory last: nothing in between.
    const std::string pwad = files.Contents(kOutput);
    std::size_t expectedEnd = 12;
    for (const auto& entry : EntriesOf(pwad)) {
      EXPECT_EQ(entry.offset, expectedEnd) << entry.name;
      expectedEnd += entry.size;
    }
    EXPECT_EQ(pwad.size(), expectedEnd + 16 * kLumps.size());
  }
}

TEST(PwadWriterTest, APwadWithoutLumpsIsJustTheHeader) {
  MemoryFileSystem files;
  WritePwad(files, {});
  EXPECT_EQ(files.Contents(kOutput),
            "PWAD" + testing::LittleEndian32(0) + testing::LittleEndian32(12));
}

TEST(PwadWriterTest, KeepsANameAsStoredAndRefusesALongerOne) {
  MemoryFileSystem files;
  PwadWriter writer(files, kOutput);
  writer.BeginLump(std::string("E1M1\0xyz", 8));
  EXPECT_THROW(writer.BeginLump("TOOLONGNAME"), Fault);
  writer.Commit();
  const std::string pwad = files.Contents(kOutput);
  EXPECT_EQ(pwad.substr(pwad.size() - 8), std::string("E1M1\0xyz", 8));
}

TEST(PwadWriterTest, BytesOutsideALumpAndCallsAfterCommitAreFaults) {
  MemoryFileSystem files;
  PwadWriter writer(files, kOutput);
  EXPECT_THROW(writer.AddToLump("stray"), Fault);
  writer.Commit();
  EXPECT_THROW(writer.BeginLump("THINGS"), Fault);
  EXPECT_THROW(writer.AddToLump("late"), Fault);
  EXPECT_THROW(writer.Commit(), Fault);
}

// WADs packed to merge identical lumps point two entries at one set of
// bytes; each map in the PWAD gets its own copy.
TEST(PwadWriterTest, EachMapGetsItsOwnCopyOfSharedBytes) {
  const std::vector<testing::Sidedef> sides = {{.middle = "STARTAN3"}};
  std::string wad =
      WadBuilder().AddLevel("E1M1", sides).AddLevel("E1M2", sides).Build();
  // Points E1M2's SIDEDEFS (the 15th entry) at E1M1's bytes.
  const auto built = testing::ReadDirectoryOf(wad);
  const std::size_t directoryAt = wad.size() - 16 * built.size();
  wad.replace(directoryAt + 16 * 14, 4,
              testing::LittleEndian32(built[3].offset));
  MemoryFileSystem files;
  files.Add("GAME.WAD", wad);
  WadFile wadFile =
      WadFile::Open(files, "GAME.WAD", FileAccess::kRead, "GAME.WAD");
  const WadDirectory directory = ScanDirectory(wadFile);
  wadFile.Close();
  ASSERT_EQ(directory.entries[14].filepos, directory.entries[3].filepos);

  PwadWriter writer(files, kOutput);
  for (std::size_t marker : {0, 11}) {
    for (const DirectoryEntry& entry : MapLumps(directory, marker)) {
      writer.BeginLump(entry.name);
      writer.AddToLump(
          std::string_view(wad).substr(static_cast<std::size_t>(entry.filepos),
                                       static_cast<std::size_t>(entry.size)));
    }
  }
  writer.Commit();

  const auto lumps = EntriesOf(files.Contents(kOutput));
  ASSERT_EQ(lumps.size(), 22u);
  EXPECT_EQ(lumps[3].name, "SIDEDEFS");
  EXPECT_EQ(lumps[14].name, "SIDEDEFS");
  EXPECT_NE(lumps[3].offset, lumps[14].offset);
  const auto read = ReadBack(files, kOutput);
  EXPECT_EQ(read[3].data, testing::SidedefsLump(sides));
  EXPECT_EQ(read[14].data, testing::SidedefsLump(sides));
}

// The text the user reads, and under it the system's fault.
void ExpectUserFault(const std::function<void()>& run,
                     const std::string& text) {
  try {
    run();
    ADD_FAILURE() << "no fault";
  } catch (const UserFault& fault) {
    EXPECT_EQ(std::string(fault.what()), text);
    try {
      std::rethrow_if_nested(fault);
      ADD_FAILURE() << "no detail nested in " << text;
    } catch (const FileOpenFault&) {
    } catch (const FileWriteFault&) {
    }
  }
}

TEST(PwadWriterTest, AFaultAtEveryOutputStepLeavesTheEarlierFileAsItWas) {
  // Steps of a whole run: creating, each write, flush, rename, folder flush.
  MemoryFileSystem reference;
  WritePwad(reference, kLumps);
  const int steps = reference.outputCalls();
  ASSERT_GT(steps, 8);
  const std::string newPwad = reference.Contents(kOutput);

  for (bool earlier : {true, false}) {
    for (int step = 0; step < steps; ++step) {
      SCOPED_TRACE(std::string(earlier ? "over an earlier file" : "new file") +
                   ", step " + std::to_string(step));
      MemoryFileSystem files;
      files.Add("GAME.WAD", "IWAD");
      if (earlier) files.Add(kOutput, kEarlierOutput);
      files.FailOutputAfter(step);
      ExpectUserFault([&] { WritePwad(files, kLumps); },
                      step == 0 ? "CANNOT WRITE OUTPUT FILE"
                                : "WRITE ERROR ON OUTPUT FILE");
      EXPECT_EQ(files.outputCalls(), step + 1);  // nothing after the fault
      EXPECT_EQ(files.Contents("GAME.WAD"), "IWAD");
      if (step == steps - 1) {
        // Only the folder's flush comes after the rename: the new file is
        // whole and in place, though the fault says it may not last.
        EXPECT_EQ(files.Contents(kOutput), newPwad);
      } else if (earlier) {
        EXPECT_EQ(files.Contents(kOutput), kEarlierOutput);
      }
      std::vector<std::string> expected = {"GAME.WAD"};
      if (earlier || step == steps - 1) expected.push_back(kOutput);
      EXPECT_EQ(files.Paths(), expected);
    }
  }
}

TEST(PwadWriterTest, DestroyedWithoutCommitItLeavesNothing) {
  MemoryFileSystem files;
  files.Add(kOutput, kEarlierOutput);
  {
    PwadWriter writer(files, kOutput);
    AddInPieces(writer, kLumps[3], 100);
    EXPECT_EQ(files.Paths().size(), 2u);  // the temporary file is there
  }
  EXPECT_EQ(files.Paths(), std::vector<std::string>{kOutput});
  EXPECT_EQ(files.Contents(kOutput), kEarlierOutput);
}

TEST(PwadWriterTest, AnOutputThatCannotBeStartedIsRefusedAtOnce) {
  struct Case {
    const char* what;
    std::function<void(MemoryFileSystem&)> setUp;
  };
  const std::vector<Case> cases = {
      {"a folder without write access",
       [](MemoryFileSystem& files) {
         files.AddDirectory("out");
         files.SetReadOnly("out");
       }},
      {"a folder that is a file",
       [](MemoryFileSystem& files) { files.Add("out", "a file"); }},
      {"a directory in its place",
       [](MemoryFileSystem& files) { files.AddDirectory(kOutput); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFileSystem files;
    c.setUp(files);
    const std::vector<std::string> before = files.Paths();
    ExpectUserFault([&] { PwadWriter writer(files, kOutput); },
                    "CANNOT WRITE OUTPUT FILE");
    EXPECT_EQ(files.Paths(), before);
  }
}

// The engines read offsets as signed 32-bit numbers: a PWAD past 2 GiB would
// point its lumps at the wrong bytes. The bytes are an untouched mapping,
// refused before a byte of them is read.
TEST(PwadWriterTest, APwadPastTwoGibibytesIsRefusedBeforeItIsWritten) {
  constexpr std::size_t kTwoGibibytes = std::size_t{1} << 31;
  void* mapping = ::mmap(nullptr, kTwoGibibytes, PROT_READ,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(mapping, MAP_FAILED);
  const std::string_view huge(static_cast<const char*>(mapping), kTwoGibibytes);
  // The largest PWAD: header, two lumps and their two directory entries.
  constexpr std::size_t kLargestSecond = kTwoGibibytes - 1 - 12 - 1000 - 32;
  struct Case {
    std::size_t first;
    std::size_t second;
    const char* text;
  };
  for (const Case& c :
       {Case{kTwoGibibytes, 0, "OUTPUT FILE IS TOO LARGE"},
        Case{1000, kLargestSecond + 1, "OUTPUT FILE IS TOO LARGE"},
        // Taken: the write is tried, and fails as the test makes it.
        Case{1000, kLargestSecond, "WRITE ERROR ON OUTPUT FILE"}}) {
    SCOPED_TRACE(c.second);
    MemoryFileSystem files;
    PwadWriter writer(files, kOutput);
    // The first lump's write is the last step that succeeds, so no write
    // of the huge bytes ever reads them.
    files.FailOutputAfter(1);
    try {
      writer.BeginLump("THINGS");
      writer.AddToLump(huge.substr(0, c.first));
      writer.BeginLump("SIDEDEFS");
      writer.AddToLump(huge.substr(0, c.second));
      ADD_FAILURE() << "wrote " << c.first + c.second << " bytes";
    } catch (const UserFault& fault) {
      EXPECT_STREQ(fault.what(), c.text);
    }
  }
  ::munmap(mapping, kTwoGibibytes);
}

}  // namespace
}  // namespace kv
