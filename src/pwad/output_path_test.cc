// SPDX-License-Identifier: GPL-2.0-or-later
#include "pwad/output_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/fault.h"
#include "platform/posix_file_system.h"
#include "support/memory_file_system.h"
#include "support/names_of_one_file.h"
#include "support/scratch_directory.h"

namespace kv {
namespace {

// What RequireOutputIsNotTheWad says of an output path: "" when it lets it be.
std::string Verdict(FileSystem& files, const std::string& wad,
                    const std::string& output) {
  // Only UserFault becomes a verdict; an exception of another type escapes and fails the calling
  // test.
  try {
    RequireOutputIsNotTheWad(files, wad, output);
    return "";
  } catch (const UserFault& fault) {
    return fault.what();
  }
}

constexpr char kIsTheWad[] = "OUTPUT FILE IS THE WAD ITSELF";

TEST(RequireOutputIsNotTheWadTest, KnowsTheWadByAnyNameInMemory) {
  MemoryFileSystem files;
  files.Add("doom/game.wad", "IWAD");
  // The copy holds the same bytes as the WAD but is a file of its own, so a check that compared
  // contents would wrongly refuse it.
  files.Add("doom/copy.wad", "IWAD");
  files.AddHardLink("doom/game.wad", "hard.wad");
  files.AddSymbolicLink("soft.wad", "doom/game.wad");
  // This name reaches the WAD through two links, so following only one would miss it.
  files.AddSymbolicLink("chain.wad", "soft.wad");
  files.AddSymbolicLink("dangling.wad", "doom/gone.wad");
  struct Case {
    std::string output;
    std::string verdict;
  };
  for (const Case& c :
       {Case{"doom/game.wad", kIsTheWad}, Case{"hard.wad", kIsTheWad},
        Case{"soft.wad", kIsTheWad}, Case{"chain.wad", kIsTheWad},
        Case{"doom/copy.wad", ""}, Case{"random.wad", ""},
        Case{"dangling.wad", ""}}) {
    SCOPED_TRACE(c.output);
    EXPECT_EQ(Verdict(files, "doom/game.wad", c.output), c.verdict);
    // The WAD named through a link is the same WAD.
    EXPECT_EQ(Verdict(files, "soft.wad", c.output), c.verdict);
  }
  EXPECT_EQ(files.Contents("doom/game.wad"), "IWAD");
}

// An IWAD that stands at the output is refused whatever the run reads; a
// PWAD, or anything but an IWAD, is for the writer to replace.
TEST(RequireOutputIsNotAnIwadTest, RefusesAnIwadAndNothingElse) {
  MemoryFileSystem files;
  files.Add("games/freedoom2.wad", "IWAD\x20\0\0\0");
  // The refusal has to come from the bytes read, so a file closed to writing still gets the IWAD
  // text.
  files.SetReadOnly("games/freedoom2.wad");
  files.AddSymbolicLink("game-link.wad", "games/freedoom2.wad");
  files.Add("random.wad", "PWAD\x03\0\0\0");
  files.Add("notes.txt", "notes");
  const std::pair<std::string, std::string> cases[] = {
      {"games/freedoom2.wad", "OUTPUT FILE IS AN IWAD"},
      {"game-link.wad", "OUTPUT FILE IS AN IWAD"},
      {"random.wad", ""},
      {"notes.txt", ""},
      {"new.wad", ""},
  };
  // The last case, new.wad, is never added: an output that does not exist yet has no first bytes
  // to refuse.
  for (const auto& [output, verdict] : cases) {
    std::string said;
    try {
      RequireOutputIsNotAnIwad(files, output);
    } catch (const UserFault& fault) {
      said = fault.what();
    }
    EXPECT_EQ(said, verdict) << output;
  }
  // One that cannot be read is no output to write either.
  files.FailReadsAfter(0);
  // The same PWAD passed in the loop above, so the failing read alone accounts for the fault. This
  // part stands last because reads of these files fail from here on.
  try {
    RequireOutputIsNotAnIwad(files, "random.wad");
    ADD_FAILURE() << "an unreadable output passed";
  } catch (const UserFault& fault) {
    EXPECT_STREQ(fault.what(), "CANNOT WRITE OUTPUT FILE");
    // rethrow_if_nested does nothing when no fault is nested, so this also fails if the detail was
    // lost.
    EXPECT_THROW(std::rethrow_if_nested(fault), FileReadFault);
  }
}

class RequireOutputIsNotTheWadOnDiskTest : public ::testing::Test {
 protected:
  // A test may have shut a folder in it; it is opened again to be removed.
  void TearDown() override {
    // Runs before the members are destroyed, so the folder is open again when scratch_ goes. A
    // test that made no such folder leaves only an error code here, not an exception.
    std::filesystem::permissions(folder_ + "/shut",
                                 std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored_);
  }
  std::string PathOf(const std::string& name) const {
    return folder_ + "/" + name;
  }

  // Must be declared before folder_, which is initialized from its path.
  const testing::ScratchDirectory scratch_{"kv_output_path"};
  const std::string folder_ = scratch_.path().string();
  std::error_code ignored_;
  PosixFileSystem files;
};

TEST_F(RequireOutputIsNotTheWadOnDiskTest, KnowsTheWadByAnyNameOnDisk) {
  const testing::NamesOfOneFile cases = testing::MakeNamesOfOneFile(folder_);
  for (const testing::NameOfAFile& name : cases.names) {
    SCOPED_TRACE(name.path);
    EXPECT_EQ(Verdict(files, cases.file, name.path),
              name.namesTheFile ? kIsTheWad : "");
  }
}

TEST_F(RequireOutputIsNotTheWadOnDiskTest,
       AnOutputThatCannotBeExaminedIsRefused) {
  const std::string wad = PathOf("game.wad");
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the check looks.
  std::ofstream(wad) << "IWAD";
  std::filesystem::create_directory(PathOf("shut"));
  std::filesystem::permissions(PathOf("shut"), std::filesystem::perms::none);
  // Permission bits do not hold root back, and then the path could be examined and the expected
  // fault would not come.
  if (::access(PathOf("shut").c_str(), X_OK) == 0) {
    GTEST_SKIP() << "the folder stays open to this user (root)";
  }
  // The file was never created, yet the verdict is not the empty one of a missing output: without
  // search permission on the folder, the system cannot tell whether it exists.
  EXPECT_EQ(Verdict(files, wad, PathOf("shut/random.wad")),
            "CANNOT WRITE OUTPUT FILE");
}

}  // namespace
}  // namespace kv
