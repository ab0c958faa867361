// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/memory_file_system.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <utility>

#include "base/fault.h"

namespace kv {

// Plays the disk for tests: files, links, folders, locks and unfinished output live in one State,
// which the file system and the handles it gives out share. Open follows links to an entry and
// returns an OpenFile that works straight on that entry's bytes. CreateOutputFile returns a
// MemoryOutputFile whose bytes wait under a temporary path until Commit moves them to the real
// one. Counters in State tell a test what was called, and budgets, unlimited until a test sets
// them, make later calls fail.
struct MemoryFileSystem::State {
  struct Entry {
    // Full length even where the file has holes: a hole's bytes are stored here as NULs, and holes
    // only marks where they lie.
    std::string bytes;
    // Refuses opening a file for writing, and, on a folder, making output files in it.
    bool readOnly = false;
    bool directory = false;
    // A link names another path, as given to Add: set for a symbolic link
    // or for a second name of a file, which have the same effect here.
    std::string symbolicLinkTo;
    std::string hardLinkTo;
    // The holes of a sparse file, each from its first offset to the second,
    // in the order of the file and apart.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> holes;
    // The first hole that ends past offset, or holes.end().
    auto HoleEndingPast(std::uint64_t offset) const {
      // The first match is the nearest hole only because holes is kept sorted and apart. With a
      // hole from 100 to 200, offsets 50 and 150 both find it, and offset 200 does not.
      return std::find_if(
          holes.begin(), holes.end(),
          [offset](const auto& hole) { return hole.second > offset; });
    }
  };
  // Entries are never erased, so an open file's reference to one stays good.
  std::map<std::string, Entry> entries;
  int readCalls = 0;
  // Where each ReadAt call began: the path of its entry and the offset.
  std::vector<std::pair<std::string, std::uint64_t>> readsAt;
  int writeCalls = 0;
  int openFiles = 0;
  // Calls still allowed to succeed; negative means no limit.
  int readsLeft = -1;
  int writesLeft = -1;
  // Bytes that writes may still put; negative means no limit.
  long long bytesLeft = -1;
  // The bytes of output files not yet put in place, by temporary path.
  std::map<std::string, std::string> temporaries;
  // Ends each temporary name, so that two output files for one path never share their waiting
  // bytes.
  int temporariesMade = 0;
  // Counts steps, not calls of one method: creating a file is one, each write one, and a commit up
  // to three. A file made with a single write takes 1 + 1 + 3 = 5.
  int outputCalls = 0;
  int outputLeft = -1;
  // The locks held on each file, by the path of its entry.
  struct Locks {
    // Either several shared holders or one exclusive holder, never both at once.
    int shared = 0;
    bool exclusive = false;
  };
  std::map<std::string, Locks> locks;
  std::function<void()> beforeNextWrite;

  // The path of the entry that path finally names, through every link;
  // nothing when it names nothing.
  std::optional<std::string> Resolve(std::string path) const;
  // Spends one output step, or throws FaultType saying what failed.
  template <typename FaultType>
  void SpendOutputStep(const std::string& doing, const std::string& path);
  // Runs what a test has waiting for the next write, once.
  void BeforeWrite() {
    // The action is taken out before it is called, so one that writes to a file itself does not
    // set itself off again.
    if (std::function<void()> action = std::exchange(beforeNextWrite, {})) {
      action();
    }
  }
};

namespace {

// Spends one call of a budget; false once it is spent.
bool Allowed(int& left) {
  // A budget of 2 lets two calls through; the third finds 0, which is left at 0, so every call
  // after it fails too.
  if (left < 0) return true;
  if (left == 0) return false;
  --left;
  return true;
}

}  // namespace

// Each turn looks up one name, so a link that leads back to itself uses up the 40 turns and ends
// in the fault, while a link to a missing path gives nothing. Callers use the result as the key of
// the entry, which makes all names of a file lead to the same bytes and locks.
std::optional<std::string> MemoryFileSystem::State::Resolve(
    std::string path) const {
  // Linux gives up after 40 links; a test needs far fewer.
  for (int hop = 0; hop < 40; ++hop) {
    const auto found = entries.find(path);
    if (found == entries.end()) return std::nullopt;
    const Entry& entry = found->second;
    if (!entry.symbolicLinkTo.empty()) {
      path = entry.symbolicLinkTo;
    } else if (!entry.hardLinkTo.empty()) {
      path = entry.hardLinkTo;
    } else {
      return path;
    }
  }
  throw FileOpenFault(
      "cannot open " + path + ": Too many levels of symbolic links",
      "Too many levels of symbolic links");
}

template <typename FaultType>
void MemoryFileSystem::State::SpendOutputStep(const std::string& doing,
                                              const std::string& path) {
  // Counted before the budget is asked, so the step that fails is in the count as well.
  ++outputCalls;
  if (!Allowed(outputLeft)) {
    throw FaultType(doing + " " + path + ": injected fault");
  }
}

class MemoryFileSystem::OpenFile : public File {
 public:
  // Keeps references into the entry, not a copy: a write shows at once in Contents and in other
  // open handles. The path as given serves the messages, the resolved one the locks and the record
  // of reads.
  OpenFile(std::shared_ptr<State> state, State::Entry& entry, std::string path,
           std::string file, bool writable)
      : state_(std::move(state)),
        entry_(entry),
        bytes_(entry.bytes),
        path_(std::move(path)),
        file_(std::move(file)),
        writable_(writable) {
    ++state_->openFiles;
  }

  ~OpenFile() override { Release(); }

  std::uint64_t Size() override { return bytes_.size(); }

  std::size_t ReadAt(std::uint64_t offset,
                     std::span<std::uint8_t> out) override {
    // Refused reads are counted and recorded too, since both come before the budget.
    ++state_->readCalls;
    state_->readsAt.emplace_back(file_, offset);
    if (!Allowed(state_->readsLeft)) {
      throw FileReadFault("cannot read " + path_ + ": injected fault");
    }
    // A read may come up short without a fault: from offset 8 of a 10-byte file, a request for 4
    // bytes gives 2, and one from offset 10 gives 0.
    if (out.empty() || offset >= bytes_.size()) return 0;
    std::size_t n = static_cast<std::size_t>(
        std::min<std::uint64_t>(out.size(), bytes_.size() - offset));
    std::memcpy(out.data(), bytes_.data() + offset, n);
    return n;
  }

  void WriteAt(std::uint64_t offset,
               std::span<const std::uint8_t> data) override {
    // First of all, so that the waiting action runs even if this write is then refused, and so
    // that the holes and size below are looked up after whatever it changed.
    state_->BeforeWrite();
    ++state_->writeCalls;
    // As with a descriptor opened read-only, the write itself is refused.
    if (!writable_) {
      throw FileWriteFault("cannot write " + path_ + ": opened for reading");
    }
    if (!Allowed(state_->writesLeft)) {
      throw FileWriteFault("cannot write " + path_ + ": injected fault");
    }
    // An empty write has by now been counted and has spent a call, but needs no storage and cannot
    // run out of it.
    if (data.empty()) return;
    std::size_t n = data.size();
    // First limit: the bytes still allowed. The hole is looked for afterwards, within what this
    // leaves, so the nearer of the two limits decides.
    if (state_->bytesLeft >= 0 &&
        n > static_cast<unsigned long long>(state_->bytesLeft)) {
      n = static_cast<std::size_t>(state_->bytesLeft);
    }
    const auto hole = entry_.HoleEndingPast(offset);
    const bool reachesHole =
        hole != entry_.holes.end() && hole->first < offset + n;
    if (reachesHole) {
      // With a hole from 104 to 200, 8 bytes at offset 100 are cut to 4. At offset 150, already
      // inside the hole, max gives 150 and nothing is written.
      n = static_cast<std::size_t>(std::max(hole->first, offset) - offset);
    }
    Put(offset, data.first(n));
    if (state_->bytesLeft >= 0) state_->bytesLeft -= static_cast<long long>(n);
    // As a disk that finds no room for new storage does: the write takes
    // what fits, then fails.
    if (n < data.size()) {
      // A spent byte budget fails one write and is then lifted, so that later writes, such as one
      // putting old bytes back, succeed. A hole stays a hole and refuses the next write as well.
      // The fault carries n, the count of bytes that did go in.
      if (!reachesHole) state_->bytesLeft = -1;
      throw FileWriteFault("cannot write " + path_ + ": no space left", n);
    }
  }

  // Gives offset itself when it lies in a hole or at the end. In a 300-byte file with a hole from
  // 100 to 200, offset 50 gives 100, offset 150 gives 150 and offset 200 gives 300.
  std::uint64_t DataEndFrom(std::uint64_t offset) override {
    if (offset >= bytes_.size()) return offset;
    const auto hole = entry_.HoleEndingPast(offset);
    if (hole == entry_.holes.end()) return bytes_.size();
    return std::max(hole->first, offset);
  }

  void Lock(FileLock lock) override {
    if (!open_ || held_) throw Fault("lock taken twice on " + path_);
    // Looked up by the resolved path, so handles opened through different links to one file
    // contend for the same lock.
    State::Locks& locks = state_->locks[file_];
    // A shared lock is refused only by an exclusive one; an exclusive lock is refused by either
    // kind. The throw comes before any count changes, so a refused handle holds nothing to
    // release.
    if (locks.exclusive || (lock == FileLock::kExclusive && locks.shared > 0)) {
      throw FileInUseFault("another program holds a lock on " + path_);
    }
    if (lock == FileLock::kExclusive) {
      locks.exclusive = true;
    } else {
      ++locks.shared;
    }
    held_ = lock;
  }

  void Close() override { Release(); }

 private:
  void Put(std::uint64_t offset, std::span<const std::uint8_t> data) {
    if (data.empty()) return;
    // Like a POSIX file, a write past the end leaves a gap of NUL bytes.
    if (bytes_.size() < offset + data.size()) {
      bytes_.resize(offset + data.size(), '\0');
    }
    std::memcpy(bytes_.data() + offset, data.data(), data.size());
  }

  // Close and the destructor both end here; open_ makes the second call do nothing, so neither the
  // count of open files nor the locks are lowered twice.
  void Release() {
    if (!open_) return;
    open_ = false;
    --state_->openFiles;
    if (!held_) return;
    State::Locks& locks = state_->locks[file_];
    if (*held_ == FileLock::kExclusive) {
      locks.exclusive = false;
    } else {
      --locks.shared;
    }
    held_.reset();
  }

  // Shared, so that the entry referred to below outlives the file system object if a handle does.
  std::shared_ptr<State> state_;
  State::Entry& entry_;
  std::string& bytes_;
  std::string path_;
  // The path of the entry it opened, which its locks are held on.
  std::string file_;
  bool writable_;
  bool open_ = true;
  std::optional<FileLock> held_;
};

class MemoryFileSystem::MemoryOutputFile : public OutputFile {
 public:
  MemoryOutputFile(std::shared_ptr<State> state, std::string path,
                   std::string temporary)
      : state_(std::move(state)),
        path_(std::move(path)),
        temporary_(std::move(temporary)) {}

  // An output file dropped without a commit leaves nothing behind, and the path it was meant for
  // is untouched. After a full commit the name is already gone and this erases nothing.
  ~MemoryOutputFile() override { state_->temporaries.erase(temporary_); }

  void WriteAt(std::uint64_t offset,
               std::span<const std::uint8_t> data) override {
    // Must come first: a commit takes the temporary away, and the lookup below relies on its being
    // there.
    RequireNotCommitted();
    state_->BeforeWrite();
    state_->SpendOutputStep<FileWriteFault>("cannot write", path_);
    std::string& bytes = state_->temporaries.at(temporary_);
    if (data.empty()) return;
    if (bytes.size() < offset + data.size()) {
      bytes.resize(offset + data.size(), '\0');
    }
    std::memcpy(bytes.data() + offset, data.data(), data.size());
  }

  void Commit() override {
    RequireNotCommitted();
    // Set before the steps that may fail, so a commit that threw can be neither retried nor
    // followed by more writes.
    committed_ = true;
    state_->SpendOutputStep<FileWriteFault>("cannot write", path_);
    // A fault in either of these two steps leaves the old file as it was; the new bytes go with
    // this object.
    state_->SpendOutputStep<FileWriteFault>("cannot put in place", path_);
    // The rename replaces the name, a link included, not what it links to.
    // Files open under the old name see the new bytes, unlike on a disk.
    Add(path_, std::move(state_->temporaries.at(temporary_)));
    state_->temporaries.erase(temporary_);
    // The new bytes are in place by now, so a fault here reports failure although the path already
    // holds the new file.
    state_->SpendOutputStep<FileWriteFault>("cannot flush the folder of",
                                            path_);
  }

 private:
  void Add(const std::string& path, std::string bytes) {
    State::Entry file;
    file.bytes = std::move(bytes);
    // A fresh entry replaces the old one whole: its read-only mark, link target and holes go with
    // it.
    state_->entries[path] = std::move(file);
  }

  void RequireNotCommitted() const {
    if (committed_) throw Fault("output file " + path_ + " is closed");
  }

  std::shared_ptr<State> state_;
  std::string path_;
  std::string temporary_;
  bool committed_ = false;
};

MemoryFileSystem::MemoryFileSystem() : state_(std::make_shared<State>()) {}

void MemoryFileSystem::Add(const std::string& path, std::string bytes) {
  State::Entry file;
  file.bytes = std::move(bytes);
  // Adding over an existing path starts afresh, without the old entry's marks or holes. Handles
  // already open refer to the same entry and see the new bytes.
  state_->entries[path] = std::move(file);
}

std::string MemoryFileSystem::Contents(const std::string& path) const {
  const std::optional<std::string> file = state_->Resolve(path);
  if (!file) throw std::out_of_range(path + " names no file");
  const State::Entry& entry = state_->entries.at(*file);
  if (entry.directory) throw std::out_of_range(path + " is a directory");
  return entry.bytes;
}

void MemoryFileSystem::SetReadOnly(const std::string& path) {
  // Marks the entry of this very path, without following links, and throws std::out_of_range where
  // there is none.
  state_->entries.at(path).readOnly = true;
}

void MemoryFileSystem::AddDirectory(const std::string& path) {
  State::Entry directory;
  directory.directory = true;
  state_->entries[path] = std::move(directory);
}

void MemoryFileSystem::AddSymbolicLink(const std::string& path,
                                       const std::string& target) {
  State::Entry link;
  // The target is not checked, so a test can make a dangling link or a loop.
  link.symbolicLinkTo = target;
  state_->entries[path] = std::move(link);
}

void MemoryFileSystem::AddHardLink(const std::string& existing,
                                   const std::string& path) {
  if (!state_->Resolve(existing)) {
    throw std::out_of_range(existing + " names no file");
  }
  State::Entry link;
  link.hardLinkTo = existing;
  state_->entries[path] = std::move(link);
}

std::vector<std::string> MemoryFileSystem::Paths() const {
  std::vector<std::string> paths;
  for (const auto& [path, entry] : state_->entries) {
    if (!entry.directory) paths.push_back(path);
  }
  // Unfinished output is listed too, which lets a test see a temporary left behind. Links are
  // listed as names of their own; folders are not.
  for (const auto& [path, bytes] : state_->temporaries) paths.push_back(path);
  std::sort(paths.begin(), paths.end());
  return paths;
}

void MemoryFileSystem::RunBeforeNextWrite(std::function<void()> action) {
  state_->beforeNextWrite = std::move(action);
}

void MemoryFileSystem::FailOutputAfter(int calls) {
  // Covers creating, writing and committing output files; the read and write budgets below apply
  // to files from Open.
  state_->outputLeft = calls;
}

int MemoryFileSystem::outputCalls() const { return state_->outputCalls; }

void MemoryFileSystem::FailReadsAfter(int calls) { state_->readsLeft = calls; }

void MemoryFileSystem::FailWritesAfter(int calls) {
  state_->writesLeft = calls;
}

void MemoryFileSystem::PunchHole(const std::string& path, std::uint64_t offset,
                                 std::uint64_t size) {
  const std::optional<std::string> file = state_->Resolve(path);
  if (!file) throw std::out_of_range(path + " names no file");
  State::Entry& entry = state_->entries.at(*file);
  // Cut at the end of the file, so punching never makes it longer.
  const std::uint64_t end =
      std::min<std::uint64_t>(offset + size, entry.bytes.size());
  if (offset >= end) return;
  std::fill(entry.bytes.begin() + static_cast<std::ptrdiff_t>(offset),
            entry.bytes.begin() + static_cast<std::ptrdiff_t>(end), '\0');
  // Joined with every hole it meets or touches.
  std::pair<std::uint64_t, std::uint64_t> hole{offset, end};
  std::vector<std::pair<std::uint64_t, std::uint64_t>> holes;
  for (const auto& other : entry.holes) {
    // Only holes wholly apart are kept as they are. Punching 8192 to 12288 beside a hole from 4096
    // to 8192 touches it, and the two become one from 4096 to 12288.
    if (other.second < hole.first || other.first > hole.second) {
      holes.push_back(other);
    } else {
      hole = {std::min(hole.first, other.first),
              std::max(hole.second, other.second)};
    }
  }
  holes.push_back(hole);
  // The joined hole was put last; sorting restores the order that the search for the next hole
  // depends on.
  std::sort(holes.begin(), holes.end());
  entry.holes = std::move(holes);
}

void MemoryFileSystem::CutWritesAfterBytes(long long bytes) {
  state_->bytesLeft = bytes;
}

int MemoryFileSystem::readCalls() const { return state_->readCalls; }

int MemoryFileSystem::readCallsWithin(const std::string& path,
                                      std::uint64_t from,
                                      std::uint64_t to) const {
  const std::optional<std::string> file = state_->Resolve(path);
  return static_cast<int>(std::count_if(
      state_->readsAt.begin(), state_->readsAt.end(), [&](const auto& read) {
        // A read counts by where it begins, from included and to not: one that starts at 90 and
        // runs into 100 to 200 is left out. A path that names no file matches no read and gives 0.
        return read.first == file && read.second >= from && read.second < to;
      }));
}

int MemoryFileSystem::writeCalls() const { return state_->writeCalls; }

int MemoryFileSystem::openFiles() const { return state_->openFiles; }

std::unique_ptr<File> MemoryFileSystem::Open(const std::string& path,
                                             FileAccess access) {
  // Links are followed first, so the checks below judge the file at the end of them, while the
  // messages name the path as asked for.
  const std::optional<std::string> file = state_->Resolve(path);
  auto found = file ? state_->entries.find(*file) : state_->entries.end();
  if (found == state_->entries.end()) {
    throw FileOpenFault("cannot open " + path + ": No such file or directory");
  }
  State::Entry& entry = found->second;
  if (entry.directory) {
    throw FileOpenFault("cannot open " + path + ": Is a directory",
                        "Is a directory");
  }
  if (entry.readOnly && access == FileAccess::kReadWrite) {
    throw FileOpenFault("cannot open " + path + ": Permission denied",
                        "Permission denied");
  }
  // A handle opened for reading is still given a WriteAt; the flag makes that call throw.
  return std::make_unique<OpenFile>(state_, entry, path, *file,
                                    access == FileAccess::kReadWrite);
}

std::unique_ptr<OutputFile> MemoryFileSystem::CreateOutputFile(
    const std::string& path) {
  // The step is spent before the path is checked, so an attempt refused by the check below counts
  // as well.
  state_->SpendOutputStep<FileOpenFault>("cannot write", path);
  RequireOutputFileCanBeMade(path);
  const std::size_t slash = path.rfind('/');
  const std::string prefix =
      slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = path.substr(prefix.size());
  // The temporary goes in the target's own folder: "maps/out.wad" splits into "maps/" and
  // "out.wad", and the new name starts with "maps/".
  const std::string temporary = prefix + TemporaryNamePrefix(name) +
                                std::to_string(++state_->temporariesMade);
  state_->temporaries[temporary] = "";
  return std::make_unique<MemoryOutputFile>(state_, path, temporary);
}

// Checks without making anything or spending a step, so it can be asked ahead of time. A folder
// that no test has added is taken to exist.
void MemoryFileSystem::RequireOutputFileCanBeMade(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string prefix =
      slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = path.substr(prefix.size());
  if (!prefix.empty()) {
    const auto folder = state_->entries.find(path.substr(0, slash));
    if (folder != state_->entries.end() && !folder->second.directory) {
      throw FileOpenFault("cannot write " + path + ": not a directory");
    }
    if (folder != state_->entries.end() && folder->second.readOnly) {
      throw FileOpenFault("cannot write " + path + ": permission denied");
    }
  }
  const std::optional<std::string> file = state_->Resolve(path);
  // The name is empty when the path ends in a slash. Links are followed here, so one that leads to
  // a folder is refused too.
  if (name.empty() || (file && state_->entries.at(*file).directory)) {
    throw FileOpenFault("cannot write " + path + ": is a directory");
  }
}

bool MemoryFileSystem::SameFile(const std::string& a, const std::string& b) {
  const std::optional<std::string> fileA = state_->Resolve(a);
  const std::optional<std::string> fileB = state_->Resolve(b);
  // Two names that lead nowhere are not the same file, even when they are equal.
  return fileA && fileB && *fileA == *fileB;
}

}  // namespace kv
