// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/wad_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fault.h"
#include "support/memory_file_system.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

using testing::LittleEndian32;
using testing::TextureField;
using testing::WadBuilder;

// Checks the directory scan and the lookup by name against WAD images held in memory. An image
// comes from WadBuilder or, where a test needs fields a sound file would not hold, is put together
// byte by byte with Header and Entry. The fixture's Scan stores the image, opens it, scans it and
// closes it, so a test judges the returned WadDirectory or the UserFault that ended the scan. The
// cases run from which entries are kept and counted, through 32-bit field values and the two size
// limits, to files refused as no WAD.
constexpr char kPath[] = "GAME.WAD";

// Makes the 12 bytes of a WAD header: the kind, then the two numbers, low byte first. Nothing here
// checks them against the rest of the image, so a test can claim a count or an offset that the
// file does not bear out.
std::string Header(std::string_view kind, std::uint32_t lumpCount,
                   std::uint32_t directoryOffset) {
  return std::string(kind) + LittleEndian32(lumpCount) +
         LittleEndian32(directoryOffset);
}

// Makes one 16-byte entry: two 4-byte numbers and the name field padded with NULs to 8 bytes.
// Names that need bytes after a NUL are spelled out by the test instead.
std::string Entry(std::uint32_t filepos, std::uint32_t size,
                  std::string_view name) {
  return LittleEndian32(filepos) + LittleEndian32(size) + TextureField(name);
}

// Scans a WAD held in memory, as the run does once the file is open.
class ScanDirectoryTest : public ::testing::Test {
 protected:
  // When ScanDirectory throws, Close is skipped and the WadFile's destructor releases the file.
  // The path is the same for each call, so a test that scans twice puts its new image in place of
  // the last.
  WadDirectory Scan(const std::string& bytes) {
    files.Add(kPath, bytes);
    WadFile wad = WadFile::Open(files, kPath, FileAccess::kRead, kPath);
    WadDirectory directory = ScanDirectory(wad);
    wad.Close();
    return directory;
  }

  // A member, not a local of Scan, so that a test can ask for its read count after the scan is
  // over.
  MemoryFileSystem files;
};

TEST_F(ScanDirectoryTest, KeepsTheEntriesTheJobNeedsAsTheHeaderPlacesThem) {
  const std::string bytes = WadBuilder()
                                .AddLump("PLAYPAL", std::string(768, '\1'))
                                .AddLevel("E1M1", {{}, {}})
                                .AddLump("ENDOOM", std::string(40, '\2'))
                                .AddLevel("MAP07", {{}})
                                .AddLump("GL_VERT", "gl")
                                .AddTextureLump("TEXTURE1", {"STARTAN3"})
                                .AddLump("TEXTMAP", "namespace")
                                .AddLump("ENDMAP", "")
                                .Build();
  const WadDirectory directory = Scan(bytes);
  const auto all = testing::ReadDirectoryOf(bytes);
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The expected positions are worked out from an independent reading of the same bytes: all but
    // the two lumps that belong to no level and list no textures.
    if (all[i].name != "PLAYPAL" && all[i].name != "ENDOOM") kept.push_back(i);
  }
  ASSERT_EQ(directory.entries.size(), kept.size());
  for (std::size_t k = 0; k < kept.size(); ++k) {
    const auto& expected = all[kept[k]];
    // The scan keeps the name as its 8 stored bytes, while the reader's name has no padding, so it
    // is padded again before the two are compared.
    EXPECT_EQ(directory.entries[k].name, TextureField(expected.name));
    EXPECT_EQ(directory.entries[k].filepos, expected.offset) << k;
    EXPECT_EQ(directory.entries[k].size, expected.size) << k;
    // The index counts passed-over entries too: PLAYPAL holds place 0, so the first kept entry,
    // E1M1, has index 1 and not 0.
    EXPECT_EQ(directory.entries[k].index, static_cast<std::int64_t>(kept[k]));
  }
  EXPECT_EQ(directory.wadLength, static_cast<std::int64_t>(bytes.size()));
  EXPECT_EQ(directory.levelCount, 2);
}

// The original took the file's last bytes for the directory; a directory
// anywhere after the header is found all the same.
TEST_F(ScanDirectoryTest, FindsADirectoryThatIsNotAtTheEndOfTheFile) {
  const std::string lumps = std::string(30, 'S') + std::string(5, 'T');
  // The header takes 12 bytes and the two entries 32, so the first lump starts at 44 and the
  // second at 74.
  const std::uint32_t lumpsAt = 12 + 2 * 16;
  const std::string bytes = Header("PWAD", 2, 12) +
                            Entry(lumpsAt, 30, "SIDEDEFS") +
                            Entry(lumpsAt + 30, 5, "PLAYPAL") + lumps;
  const WadDirectory directory = Scan(bytes);
  ASSERT_EQ(directory.entries.size(), 1u);
  EXPECT_EQ(directory.entries[0].filepos, lumpsAt);
  EXPECT_EQ(directory.entries[0].size, 30);
  EXPECT_EQ(directory.levelCount, 1);
}

TEST_F(ScanDirectoryTest, CountsOnlyEntriesNamedExactlySidedefs) {
  WadBuilder builder("PWAD");
  // Two of the six names count. The count needs all 8 bytes to match, case included, unlike the
  // lookup by name, which ignores case.
  for (const char* name : {"SIDEDEFS", "sidedefs", "SIDEDEF", "SIDEDEFX",
                           "XSIDEDEF", "SIDEDEFS"}) {
    builder.AddLump(name, "");
  }
  EXPECT_EQ(Scan(builder.Build()).levelCount, 2);
}

TEST_F(ScanDirectoryTest, CountsLevelsBeyondTheOriginalFiftyOneSlots) {
  WadBuilder builder;
  for (int i = 0; i < 60; ++i) builder.AddLump("SIDEDEFS", "");
  EXPECT_EQ(Scan(builder.Build()).levelCount, 60);
}

TEST_F(ScanDirectoryTest, TakesAnEmptyDirectory) {
  // The offset 12 equals the file's length; a directory of no entries may start right at the end.
  const WadDirectory directory = Scan(Header("PWAD", 0, 12));
  EXPECT_TRUE(directory.entries.empty());
  EXPECT_EQ(directory.levelCount, 0);
}

// Read as signed 32-bit numbers these fields would be -16 and -1. The scan also accepts an entry
// that points far outside its 28-byte file: whether a lump lies inside is a separate question,
// answered by LiesInside.
TEST_F(ScanDirectoryTest, KeepsFieldsAboveTwoGibibytesExactAndUnsigned) {
  const std::string bytes =
      Header("IWAD", 1, 12) + Entry(0xFFFFFFF0u, 0xFFFFFFFFu, "SIDEDEFS");
  const WadDirectory directory = Scan(bytes);
  ASSERT_EQ(directory.entries.size(), 1u);
  EXPECT_EQ(directory.entries[0].filepos, 4294967280);
  EXPECT_EQ(directory.entries[0].size, 4294967295);
}

// A directory of any length is read in windows, and only what the job needs
// is kept, so memory does not follow the length the header claims.
TEST_F(ScanDirectoryTest, ReadsTheDirectoryInWindowsKeepingWhatTheJobNeeds) {
  WadBuilder builder;
  for (int i = 0; i < 10000; ++i) builder.AddLump("LUMP", "x");
  builder.AddLevel("E1M1", {{}});
  // The 10011 entries fall into windows of 4096, 4096 and 1819, hence three reads after the
  // header's one.
  const WadDirectory directory = Scan(builder.Build());
  ASSERT_EQ(directory.entries.size(), 11u);
  EXPECT_EQ(directory.entries.front().index, 10000);
  EXPECT_EQ(directory.entries.back().index, 10010);
  // The header, then 10011 entries in windows of 4096.
  EXPECT_EQ(files.readCalls(), 1 + 3);
}

TEST_F(ScanDirectoryTest, DirectoryKeepingMoreThanAnyGameIsDamaged) {
  WadBuilder builder("PWAD");
  // The bound is inclusive, which makes 65537 markers, one over the limit. That is far below
  // kMaxNamedLumps, so the limit on kept entries is the one that ends the scan.
  for (std::size_t i = 0; i <= kMaxKeptEntries; ++i)
    builder.AddLump("E1M1", "");
  try {
    Scan(builder.Build());
    ADD_FAILURE() << "took a directory of " << kMaxKeptEntries + 1
                  << " markers";
  } catch (const UserFault& fault) {
    EXPECT_STREQ(fault.what(), "WAD FILE IS DAMAGED");
  }
}

// Every named entry is held, 16 bytes each, so that lumps are looked up in
// memory; a directory that names more than any game, as a damaged one may
// claim the whole file, is damaged, and one of unnamed entries takes none.
TEST_F(ScanDirectoryTest, DirectoryNamingMoreLumpsThanAnyGameIsDamaged) {
  // LUMP is not a name the level code walks, so these entries never touch the limit on kept ones.
  // An empty name becomes 8 NULs, which makes the entry unnamed.
  const auto entries = [](std::size_t count, bool named) {
    std::string bytes = Header("PWAD", static_cast<std::uint32_t>(count), 12);
    bytes.reserve(bytes.size() + 16 * count);
    for (std::size_t i = 0; i < count; ++i) {
      bytes += Entry(0, 0, named ? "LUMP" : "");
    }
    return bytes;
  };
  // Exactly the limit is still taken, and one entry more is refused only if the entries have
  // names.
  EXPECT_EQ(Scan(entries(kMaxNamedLumps, true)).lumps.size(), kMaxNamedLumps);
  EXPECT_TRUE(Scan(entries(kMaxNamedLumps + 1, false)).lumps.empty());
  try {
    Scan(entries(kMaxNamedLumps + 1, true));
    ADD_FAILURE() << "took a directory of " << kMaxNamedLumps + 1
                  << " named entries";
  } catch (const UserFault& fault) {
    EXPECT_STREQ(fault.what(), "WAD FILE IS DAMAGED");
  }
}

// The lumps the game looks up by name are found as the engines find them:
// the last of the name, without regard to case, up to the first NUL.
TEST_F(ScanDirectoryTest, FindsTheLastLumpOfANameWhateverItsCase) {
  // The differing offsets 1, 3 and 5 show which entry was found. The explicit length 8 keeps the
  // bytes from the NUL onward, which a plain C string would lose; the x after PNAMES must not
  // count as part of the name.
  const WadDirectory directory =
      Scan(Header("PWAD", 3, 12) + Entry(1, 2, "PLAYPAL") + LittleEndian32(3) +
           LittleEndian32(4) + std::string("playpal\0", 8) + LittleEndian32(5) +
           LittleEndian32(6) + std::string("PNAMES\0x", 8));
  const std::optional<NamedLump> palette =
      FindLastLumpNamed(directory, "PlayPal");
  ASSERT_TRUE(palette);
  EXPECT_EQ(palette->filepos, 3u);
  EXPECT_EQ(palette->size, 4u);
  ASSERT_TRUE(FindLastLumpNamed(directory, "PNAMES"));
  EXPECT_FALSE(FindLastLumpNamed(directory, "TEXTURE1"));
  // An empty name matches nothing.
  EXPECT_FALSE(FindLastLumpNamed(directory, ""));
}

struct NotAWad {
  const char* what;
  std::string bytes;
};

// Starts from a sound WAD of one level and spoils one thing at a time, so that a refusal can be
// laid to that one thing.
std::vector<NotAWad> NotAWadCases() {
  const std::string wad = WadBuilder().AddLevel("E1M1", {{}}).Build();
  const std::uint32_t lumpCount = 11;
  const auto directoryAt = static_cast<std::uint32_t>(wad.size() - 16 * 11);
  // Everything after the header, lumps as well as directory, so that a new header in front of it
  // gives back a whole file.
  const std::string entries = wad.substr(12);
  // The wrapping count is 0x10000001: times 16 it is 0x100000010, which cut to 32 bits is 16 and
  // would seem to fit the 100-byte file. Likewise 0xFFFFFFFF plus one entry's 16 bytes would wrap
  // to 15. Both are refused only if the sums are done in 64 bits.
  return {
      {"an empty file", ""},
      {"a file shorter than the header", Header("IWAD", 0, 12).substr(0, 11)},
      {"an unknown kind", "WAD2" + wad.substr(4)},
      {"a kind in lower case", "iwad" + wad.substr(4)},
      {"a directory past the end",
       Header("IWAD", lumpCount, static_cast<std::uint32_t>(wad.size() + 1)) +
           entries},
      {"a directory inside the header", Header("IWAD", lumpCount, 4) + entries},
      {"a directory cut short", wad.substr(0, wad.size() - 1)},
      {"one entry too many",
       Header("IWAD", lumpCount + 1, directoryAt) + entries},
      {"a huge lump count in a small file",
       Header("PWAD", 0xFFFFFFFFu, 12) + std::string(88, '\0')},
      {"a count whose directory size wraps in 32 bits",
       Header("PWAD", 0x10000001u, 12) + std::string(88, '\0')},
      {"a directory offset at the top of the range",
       Header("PWAD", 1, 0xFFFFFFFFu) + std::string(88, '\0')},
  };
}

TEST_F(ScanDirectoryTest, RefusesEveryFileThatIsNotAWad) {
  for (const NotAWad& c : NotAWadCases()) {
    MemoryFileSystem ownFiles;
    ownFiles.Add(kPath, c.bytes);
    // Opened for writing so that a stray write would go through and show in the comparison of the
    // contents below.
    WadFile channel =
        WadFile::Open(ownFiles, kPath, FileAccess::kReadWrite, kPath);
    try {
      ScanDirectory(channel);
      ADD_FAILURE() << c.what << " was taken for a WAD";
    } catch (const UserFault& fault) {
      EXPECT_STREQ(fault.what(), "NOT A WAD FILE") << c.what;
    }
    channel.Close();
    EXPECT_EQ(ownFiles.Contents(kPath), c.bytes) << c.what;
  }
}

}  // namespace
}  // namespace kv
