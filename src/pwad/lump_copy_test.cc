// SPDX-License-Identifier: GPL-2.0-or-later
#include "pwad/lump_copy.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/fault.h"
#include "support/memory_file_system.h"
#include "support/wad_builder.h"

namespace kv {
namespace {

// Runs the lump copy and its bounds check against WADs held in memory. Load puts a WAD in the
// shared file system, opens it and scans its directory, so it comes before any copy; a PwadWriter
// then takes the lumps, and Output reads the finished PWAD back once Commit has run. The count of
// output calls shows how a lump was cut into pieces and whether a refused one wrote anything.
constexpr char kWad[] = "GAME.WAD";
constexpr char kOutput[] = "random.wad";

// A lump of every byte value over and over, so that a piece out of place
// shows.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    // The term i * 7 repeats every 256 bytes, so alone it would make all 64 KiB pieces alike.
    // Adding i / 251 shifts them: byte 0 is 0, but byte 65536 is 5, from 261 cut to eight bits.
    bytes[i] = static_cast<char>(i * 7 + i / 251);
  }
  return bytes;
}

class CopyLumpTest : public ::testing::Test {
 protected:
  void Load(const std::string& bytes) {
    files.Add(kWad, bytes);
    wad.emplace(WadFile::Open(files, kWad, FileAccess::kRead, kWad));
    directory = ScanDirectory(*wad);
  }
  void TearDown() override {
    // Empty if the test ended before Load opened the WAD.
    if (wad) wad->Close();
  }

  // The lumps of the PWAD written, by name and data.
  std::vector<std::pair<std::string, std::string>> Output() const {
    const std::string pwad = files.Contents(kOutput);
    std::vector<std::pair<std::string, std::string>> lumps;
    for (const auto& lump : testing::ReadDirectoryOf(pwad)) {
      lumps.emplace_back(lump.name, pwad.substr(lump.offset, lump.size));
    }
    return lumps;
  }

  MemoryFileSystem files;
  std::optional<WadFile> wad;
  WadDirectory directory;
};

TEST_F(CopyLumpTest, CopiesEachLumpByteForByteInBoundedPieces) {
  // Three full pieces make 196608 bytes, which leaves a short last piece of 8195.
  const std::string large = Pattern(200 * 1024 + 3);
  Load(testing::WadBuilder()
           .AddLump("MAP01", "marker data")
           .AddLump("NODES", large)
           .AddLump("REJECT", "")
           .Build());
  PwadWriter pwad(files, kOutput);
  // Taken after the writer is made, so that only the copy's own output is counted.
  const int before = files.outputCalls();
  CopyLump(*wad, directory, directory.entries[1], pwad);
  // Four pieces: none holds more than 64 KiB in memory.
  EXPECT_EQ(files.outputCalls() - before, 4);
  // Copied out of the WAD's order: the PWAD lists lumps in the order of the calls. The empty
  // REJECT adds no bytes but still gets its entry.
  CopyLump(*wad, directory, directory.entries[0], pwad);
  CopyLump(*wad, directory, directory.entries[2], pwad);
  pwad.Commit();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"NODES", large}, {"MAP01", "marker data"}, {"REJECT", ""}};
  EXPECT_EQ(Output(), expected);
}

TEST_F(CopyLumpTest, ALumpOutsideTheWadIsDamageFoundBeforeAnythingIsAdded) {
  Load(testing::WadBuilder().AddLump("THINGS", "0123456789").Build());
  const std::int64_t length = directory.wadLength;
  struct Case {
    std::int64_t filepos;
    std::int64_t size;
    bool inside;
  };
  // A lump may end exactly at the WAD's end, and an empty one may start there. One that starts a
  // byte later is refused although it holds nothing, and the last case starts inside but runs 12
  // bytes over.
  for (const Case& c : {Case{12, 10, true}, Case{length, 0, true},
                        Case{length - 1, 1, true}, Case{length - 1, 2, false},
                        Case{length + 1, 0, false}, Case{12, length, false}}) {
    SCOPED_TRACE(std::to_string(c.filepos) + "+" + std::to_string(c.size));
    const DirectoryEntry entry{c.filepos, c.size, testing::TextureField("X")};
    PwadWriter pwad(files, kOutput);
    const int before = files.outputCalls();
    if (c.inside) {
      EXPECT_NO_THROW(RequireLumpsInsideWad(directory, {&entry, 1}));
      EXPECT_NO_THROW(CopyLump(*wad, directory, entry, pwad));
      continue;
    }
    for (const auto& check : {std::function<void()>([&] {
                                RequireLumpsInsideWad(directory, {&entry, 1});
                              }),
                              std::function<void()>([&] {
                                CopyLump(*wad, directory, entry, pwad);
                              })}) {
      try {
        check();
        ADD_FAILURE() << "took a lump outside the WAD";
      } catch (const UserFault& fault) {
        EXPECT_STREQ(fault.what(), "WAD FILE IS DAMAGED");
      }
    }
    // Both calls have been refused by now, and neither may have written.
    EXPECT_EQ(files.outputCalls(), before);
    // An entry begun before the check would show up here as a lump named X, even with no data.
    pwad.Commit();
    EXPECT_TRUE(Output().empty());
  }
}

}  // namespace
}  // namespace kv
