// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/posix_output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/fault.h"
#include "platform/posix_file_system.h"
#include "support/names_of_one_file.h"
#include "support/scratch_directory.h"

namespace kv {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Whether a file system makes unnamed files in folder.
bool MakesUnnamedFiles(const std::string& folder) {
  const int descriptor =
      ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (descriptor < 0) return false;
  ::close(descriptor);
  return true;
}

// Real files in a fresh folder of their own, removed afterwards.
class OutputFolderTest : public ::testing::Test {
 protected:
  // A test may have shut the folder; it is opened again to be removed.
  void TearDown() override {
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
  }

  std::string PathOf(const std::string& name) const {
    return folder_ + "/" + name;
  }

  std::string Create(const std::string& name, const std::string& bytes) {
    std::string path = PathOf(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  static std::optional<std::string> Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Every name in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::vector<std::string> TemporaryFiles(const std::string& name) const {
    std::vector<std::string> temporaries;
    for (const std::string& found : Names()) {
      if (found.starts_with(TemporaryNamePrefix(name))) {
        temporaries.push_back(PathOf(found));
      }
    }
    return temporaries;
  }

  const testing::ScratchDirectory scratch_{"kv_output"};
  const std::string folder_ = scratch_.path().string();
};

// Written through either kind of temporary file: every promise of an output
// file holds for both.
class PosixOutputFileTest
    : public OutputFolderTest,
      public ::testing::WithParamInterface<TemporaryKind> {
 protected:
  void SetUp() override {
    if (!Named() && !MakesUnnamedFiles(folder_)) {
      GTEST_SKIP() << "the file system of " << folder_
                   << " makes no unnamed files (O_TMPFILE)";
    }
  }

  bool Named() const { return GetParam() == TemporaryKind::kNamed; }

  std::unique_ptr<OutputFile> CreateOutput(const std::string& path) {
    return CreatePosixOutputFile(path, GetParam());
  }

  // How many of count temporary files being written have a name in the
  // folder: an unnamed one has none until it is put in place.
  std::size_t Named(std::size_t count) const { return Named() ? count : 0; }
};

INSTANTIATE_TEST_SUITE_P(BothKinds, PosixOutputFileTest,
                         ::testing::Values(TemporaryKind::kUnnamedWherePossible,
                                           TemporaryKind::kNamed),
                         [](const auto& info) {
                           return info.param == TemporaryKind::kNamed
                                      ? "Named"
                                      : "Unnamed";
                         });

TEST_P(PosixOutputFileTest, CommitReplacesTheFileWithEveryByteWritten) {
  const std::string path = Create("out.wad", "an earlier output");
  auto output = CreateOutput(path);
  output->WriteAt(4, Bytes("tail"));
  output->WriteAt(0, Bytes("head"));
  EXPECT_EQ(Contents(path), "an earlier output");
  // While it is written, an unnamed file has no entry in the folder at all.
  EXPECT_EQ(Names().size(), 1 + Named(1));
  ASSERT_EQ(TemporaryFiles("out.wad").size(), Named(1));
  if (Named()) {
    EXPECT_EQ(Contents(TemporaryFiles("out.wad")[0]), "headtail");
  }

  output->Commit();
  EXPECT_EQ(Contents(path), "headtail");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.wad"});
}

TEST_P(PosixOutputFileTest, CommitCreatesAFileThatWasNotThere) {
  auto output = CreateOutput(PathOf("new.wad"));
  output->WriteAt(0, Bytes("PWAD"));
  output->Commit();
  EXPECT_EQ(Contents(PathOf("new.wad")), "PWAD");
  EXPECT_EQ(Names(), std::vector<std::string>{"new.wad"});
}

TEST_P(PosixOutputFileTest, WithoutCommitNothingIsLeftAndTheFileIsAsItWas) {
  const std::string path = Create("out.wad", "an earlier output");
  {
    auto output = CreateOutput(path);
    output->WriteAt(0, Bytes("half a PWAD"));
    auto missing = CreateOutput(PathOf("missing.wad"));
    missing->WriteAt(0, Bytes("half a PWAD"));
  }
  EXPECT_EQ(Contents(path), "an earlier output");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.wad"});
}

TEST_P(PosixOutputFileTest, NothingMayBeCalledAfterCommit) {
  auto output = CreateOutput(PathOf("out.wad"));
  output->Commit();
  EXPECT_THROW(output->WriteAt(0, Bytes("late")), Fault);
  EXPECT_THROW(output->Commit(), Fault);
  EXPECT_EQ(Contents(PathOf("out.wad")), "");
}

TEST_P(PosixOutputFileTest, TemporaryFilesOfOneNameDoNotClash) {
  auto first = CreateOutput(PathOf("out.wad"));
  auto second = CreateOutput(PathOf("out.wad"));
  first->WriteAt(0, Bytes("first"));
  second->WriteAt(0, Bytes("second"));
  EXPECT_EQ(TemporaryFiles("out.wad").size(), Named(2));
  second->Commit();
  first.reset();
  EXPECT_EQ(Contents(PathOf("out.wad")), "second");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.wad"});
}

// A file made by kvellan6 is like one a shell redirection makes, not a
// private 0600 one, so that a PWAD can be shared as the user shares files.
TEST_P(PosixOutputFileTest, FilesGetThePermissionsTheUmaskGivesNewFiles) {
  struct Case {
    mode_t umask;
    mode_t mode;
  };
  for (const Case& c :
       {Case{022, 0644}, Case{077, 0600}, Case{002, 0664}, Case{0, 0666}}) {
    SCOPED_TRACE(c.umask);
    const mode_t previous = ::umask(c.umask);
    const std::string path = PathOf("out.wad");
    auto output = CreateOutput(path);
    ::umask(previous);
    ASSERT_EQ(TemporaryFiles("out.wad").size(), Named(1));
    struct stat status {};
    if (Named()) {
      ASSERT_EQ(::stat(TemporaryFiles("out.wad")[0].c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 07777, c.mode);
    }
    output->Commit();
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, c.mode);
  }
}

TEST_P(PosixOutputFileTest, AFolderThatCannotTakeAFileIsAFaultAtCreation) {
  std::filesystem::create_directory(PathOf("locked"));
  std::filesystem::permissions(
      PathOf("locked"),
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const bool lockedForUs = ::access(PathOf("locked").c_str(), W_OK) != 0;
  for (const std::string& path :
       {PathOf("no such folder/out.wad"), PathOf("locked/out.wad")}) {
    if (path == PathOf("locked/out.wad") && !lockedForUs) continue;  // root
    SCOPED_TRACE(path);
    try {
      CreateOutput(path);
      ADD_FAILURE() << "created a file in the folder of " << path;
    } catch (const FileOpenFault& fault) {
      EXPECT_NE(std::string(fault.what()).find(folder_), std::string::npos)
          << fault.what();
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(PathOf("locked")));
}

// A rename over these would fail late or, with the rights to, replace a
// device; none of them is touched.
TEST_P(PosixOutputFileTest, OnlyARegularFileOrNothingIsReplaced) {
  std::filesystem::create_directory(PathOf("folder.wad"));
  for (const std::string& path :
       {std::string(), PathOf("folder.wad"), folder_ + "/", PathOf("."),
        PathOf(".."), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(CreateOutput(path), FileOpenFault);
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"folder.wad"});
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("folder.wad")));
}

// As with mv, the rename replaces the path's own entry: a symbolic link or
// a hard link is replaced, and the file it led to keeps its bytes; the new
// file has the mode the umask gives it, not the old one's.
TEST_P(PosixOutputFileTest, APathIsReplacedAsMvReplacesIt) {
  const std::string target = Create("target.wad", "kept");
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  std::filesystem::create_symlink(target, PathOf("soft.wad"));
  std::filesystem::create_hard_link(target, PathOf("hard.wad"));
  const mode_t previous = ::umask(022);
  for (const char* name : {"soft.wad", "hard.wad", "target.wad"}) {
    SCOPED_TRACE(name);
    auto output = CreateOutput(PathOf(name));
    output->WriteAt(0, Bytes("new"));
    output->Commit();
    struct stat status {};
    ASSERT_EQ(::lstat(PathOf(name).c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0644u);
    EXPECT_EQ(status.st_nlink, 1u);
    EXPECT_EQ(Contents(PathOf(name)), "new");
    if (std::string(name) != "target.wad") {
      EXPECT_EQ(Contents(target), "kept");
    }
  }
  ::umask(previous);
}

TEST_P(PosixOutputFileTest, ALongNameStillGetsATemporaryFile) {
  const std::string name(250, 'n');
  auto output = CreateOutput(PathOf(name));
  output->WriteAt(0, Bytes("long"));
  output->Commit();
  EXPECT_EQ(Contents(PathOf(name)), "long");
  EXPECT_EQ(Names(), std::vector<std::string>{name});
}

// Runs in a child: the file size limit makes the system refuse the write,
// and ends with the child.
[[noreturn]] void WritePastTheSizeLimit(TemporaryKind kind,
                                        const std::string& path) {
  ::signal(SIGXFSZ, SIG_IGN);
  const struct rlimit limit = {1024, 1024};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  try {
    auto output = CreatePosixOutputFile(path, kind);
    output->WriteAt(0, Bytes(std::string(4096, 'x')));
  } catch (const FileWriteFault& fault) {
    std::fputs(fault.what(), stderr);
    std::_Exit(0);
  }
  std::_Exit(1);
}

TEST_P(PosixOutputFileTest, AWriteTheSystemRefusesLeavesNothingBehind) {
  const std::string path = Create("out.wad", "an earlier output");
  EXPECT_EXIT(WritePastTheSizeLimit(GetParam(), path),
              ::testing::ExitedWithCode(0),
              "cannot write .*out.wad: File too large");
  EXPECT_EQ(Contents(path), "an earlier output");
  EXPECT_EQ(Names(), std::vector<std::string>{"out.wad"});
}

bool IgnoredAtStart(int signal) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  return action.sa_handler == SIG_IGN;
}

// The signal arrives while the temporary file holds half a PWAD: the child
// dies by that signal, as its parent must see, and the file is gone.
TEST_P(PosixOutputFileTest, AFatalSignalRemovesTheTemporaryFile) {
  const std::string path = Create("out.wad", "an earlier output");
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    // nohup and the like: such a signal kills nothing, by design.
    if (IgnoredAtStart(signal)) continue;
    EXPECT_EXIT(
        {
          auto output = CreateOutput(path);
          output->WriteAt(0, Bytes("half a PWAD"));
          if (TemporaryFiles("out.wad").size() == Named(1)) {
            std::fputs("temporary file made\n", stderr);
          }
          ::kill(::getpid(), signal);
          output->Commit();
        },
        ::testing::KilledBySignal(signal), "temporary file made");
    EXPECT_EQ(Contents(path), "an earlier output");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.wad"});
  }
}

// SIGKILL cannot be caught: nothing can remove a temporary file then, and
// only one without a name is gone with the process. The named kind leaves
// its file, as it must where the file system has no unnamed ones.
TEST_P(PosixOutputFileTest, WhatASigkillWhileWritingLeaves) {
  const std::string path = Create("out.wad", "an earlier output");
  EXPECT_EXIT(
      {
        auto output = CreateOutput(path);
        output->WriteAt(0, Bytes(std::string(1 << 20, 'x')));
        ::raise(SIGKILL);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(Contents(path), "an earlier output");
  EXPECT_EQ(TemporaryFiles("out.wad").size(), Named(1));
  EXPECT_EQ(Names().size(), 1 + Named(1));
}

// The check without a file refuses exactly what making the file refuses,
// and leaves the folder as it was.
TEST_F(OutputFolderTest, CheckingAnOutputRefusesWhatMakingItRefuses) {
  Create("earlier.wad", "an earlier output");
  std::filesystem::create_directory(PathOf("folder.wad"));
  std::filesystem::create_directory(PathOf("locked"));
  std::filesystem::permissions(
      PathOf("locked"),
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const std::vector<std::string> before = Names();
  for (const std::string& path :
       {PathOf("new.wad"), PathOf("earlier.wad"), PathOf(std::string(250, 'n')),
        PathOf("no such folder/out.wad"), PathOf("locked/out.wad"),
        PathOf("earlier.wad/out.wad"), PathOf("folder.wad"), folder_ + "/",
        PathOf("."), PathOf(".."), std::string(), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    bool checked = true;
    try {
      RequirePosixOutputFileCanBeMade(path);
    } catch (const FileOpenFault&) {
      checked = false;
    }
    EXPECT_EQ(Names(), before);
    bool made = true;
    try {
      CreatePosixOutputFile(path);  // destroyed at once, never committed
    } catch (const FileOpenFault&) {
      made = false;
    }
    EXPECT_EQ(checked, made);
  }
  EXPECT_EQ(Names(), before);
  EXPECT_EQ(Contents(PathOf("earlier.wad")), "an earlier output");
}

TEST_F(OutputFolderTest, SameFileKnowsAFileByAnyOfItsNames) {
  PosixFileSystem files;
  const testing::NamesOfOneFile cases = testing::MakeNamesOfOneFile(folder_);
  for (const testing::NameOfAFile& name : cases.names) {
    SCOPED_TRACE(name.path);
    EXPECT_EQ(files.SameFile(cases.file, name.path), name.namesTheFile);
    EXPECT_EQ(files.SameFile(name.path, cases.file), name.namesTheFile);
  }
}

}  // namespace
}  // namespace kv
