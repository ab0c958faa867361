// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/wad_kind.h"

#include <gtest/gtest.h>

#include <string>

#include "base/fault.h"
#include "support/memory_file_system.h"

namespace kv {
namespace {

// Only a file that can be read and begins with the word is an IWAD; the
// rest is for the writer's own checks.
TEST(IsIwadFile, TellsAnIwadByItsFirstFourBytesOnly) {
  MemoryFileSystem files;
  files.Add("game.wad", "IWAD\x02\0\0\0 and the rest");
  // Four bytes are enough: the word may end the file, with no header or directory after it.
  files.Add("exactly.wad", "IWAD");
  files.Add("maps.wad", "PWAD\x02\0\0\0");
  // Three bytes, or none as in the next file, cannot hold the word: the answer is false, not a
  // fault.
  files.Add("short.wad", "IWA");
  files.Add("empty.wad", "");
  files.Add("lower.wad", "iwad");
  files.Add("later.wad", " IWAD");
  // Holds the check to reading: if it asked for write access, a game installed read-only could be
  // refused.
  files.Add("read-only.wad", "IWAD");
  files.SetReadOnly("read-only.wad");
  files.AddSymbolicLink("link.wad", "game.wad");
  files.AddDirectory("folder.wad");
  // A folder and a missing path answer false without throwing, unlike the failed read tested
  // below.
  const std::pair<std::string, bool> cases[] = {
      {"game.wad", true},    {"exactly.wad", true},  {"read-only.wad", true},
      {"link.wad", true},    {"maps.wad", false},    {"short.wad", false},
      {"empty.wad", false},  {"lower.wad", false},   {"later.wad", false},
      {"folder.wad", false}, {"no-such.wad", false},
  };
  for (const auto& [path, iwad] : cases) {
    EXPECT_EQ(IsIwadFile(files, path), iwad) << path;
  }
  // Counted after all the cases, so a file left open on a path that answers false shows here too.
  EXPECT_EQ(files.openFiles(), 0);
  EXPECT_EQ(files.writeCalls(), 0);
}

// A game or the maps of one, whatever its name; nothing else.
TEST(IsWadFile, TellsAnIwadOrAPwadByItsFirstFourBytesOnly) {
  MemoryFileSystem files;
  files.Add("game.wad", "IWAD\x02\0\0\0");
  // The name says table, the bytes say PWAD: the bytes decide.
  files.Add("changes.tsv", "PWAD");
  files.Add("table.tsv", "level\tfound\tsubstitute\tfields\n");
  files.Add("short.wad", "PWA");
  files.Add("lower.wad", "pwad");
  files.AddDirectory("folder.wad");
  const std::pair<std::string, bool> cases[] = {
      {"game.wad", true},   {"changes.tsv", true}, {"table.tsv", false},
      {"short.wad", false}, {"lower.wad", false},  {"folder.wad", false},
      {"no-such", false},
  };
  for (const auto& [path, wad] : cases) {
    EXPECT_EQ(IsWadFile(files, path), wad) << path;
  }
  EXPECT_EQ(files.openFiles(), 0);
}

// A file that is there but fails to read must throw: false would pass it off as some other kind of
// file.
TEST(IsIwadFile, ReadErrorIsAFault) {
  MemoryFileSystem files;
  files.Add("game.wad", "IWAD");
  files.FailReadsAfter(0);
  EXPECT_THROW(IsIwadFile(files, "game.wad"), FileReadFault);
  EXPECT_THROW(IsWadFile(files, "game.wad"), FileReadFault);
}

}  // namespace
}  // namespace kv
