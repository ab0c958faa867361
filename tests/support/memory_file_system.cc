#include "support/memory_file_system.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "base/fault.h"

namespace kv {

struct MemoryFileSystem::State {
  struct Entry {
    std::string bytes;
    bool readOnly = false;
    bool directory = false;
  };
  // Entries are never erased, so an open file's reference to one stays good.
  std::map<std::string, Entry> entries;
  int readCalls = 0;
  int writeCalls = 0;
  int openFiles = 0;
  // Calls still allowed to succeed; negative means no limit.
  int readsLeft = -1;
  int writesLeft = -1;
  // Bytes that writes may still put; negative means no limit.
  long long bytesLeft = -1;
};

namespace {

// Spends one call of a budget; false once it is spent.
bool Allowed(int& left) {
  if (left < 0) return true;
  if (left == 0) return false;
  --left;
  return true;
}

}  // namespace

class MemoryFileSystem::OpenFile : public File {
 public:
  OpenFile(std::shared_ptr<State> state, State::Entry& entry, std::string path,
           bool writable)
      : state_(std::move(state)),
        bytes_(entry.bytes),
        path_(std::move(path)),
        writable_(writable) {
    ++state_->openFiles;
  }

  ~OpenFile() override { Release(); }

  std::uint64_t Size() override { return bytes_.size(); }

  std::size_t ReadAt(std::uint64_t offset,
                     std::span<std::uint8_t> out) override {
    ++state_->readCalls;
    if (!Allowed(state_->readsLeft)) {
      throw FileReadFault("cannot read " + path_ + ": injected fault");
    }
    if (out.empty() || offset >= bytes_.size()) return 0;
    std::size_t n = static_cast<std::size_t>(
        std::min<std::uint64_t>(out.size(), bytes_.size() - offset));
    std::memcpy(out.data(), bytes_.data() + offset, n);
    return n;
  }

  void WriteAt(std::uint64_t offset,
               std::span<const std::uint8_t> data) override {
    ++state_->writeCalls;
    // As with a descriptor opened read-only, the write itself is refused.
    if (!writable_) {
      throw FileWriteFault("cannot write " + path_ + ": opened for reading");
    }
    if (!Allowed(state_->writesLeft)) {
      throw FileWriteFault("cannot write " + path_ + ": injected fault");
    }
    if (data.empty()) return;
    std::size_t n = data.size();
    if (state_->bytesLeft >= 0 &&
        n > static_cast<unsigned long long>(state_->bytesLeft)) {
      n = static_cast<std::size_t>(state_->bytesLeft);
    }
    Put(offset, data.first(n));
    if (state_->bytesLeft >= 0) state_->bytesLeft -= static_cast<long long>(n);
    // As a disk that finds no room for new storage does: the write takes
    // what fits, then fails.
    if (n < data.size()) {
      state_->bytesLeft = -1;
      throw FileWriteFault("cannot write " + path_ + ": no space left", n);
    }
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

  void Release() {
    if (!open_) return;
    open_ = false;
    --state_->openFiles;
  }

  std::shared_ptr<State> state_;
  std::string& bytes_;
  std::string path_;
  bool writable_;
  bool open_ = true;
};

MemoryFileSystem::MemoryFileSystem() : state_(std::make_shared<State>()) {}

void MemoryFileSystem::Add(const std::string& path, std::string bytes) {
  State::Entry file;
  file.bytes = std::move(bytes);
  state_->entries[path] = std::move(file);
}

std::string MemoryFileSystem::Contents(const std::string& path) const {
  const State::Entry& entry = state_->entries.at(path);
  if (entry.directory) throw std::out_of_range(path + " is a directory");
  return entry.bytes;
}

void MemoryFileSystem::SetReadOnly(const std::string& path) {
  state_->entries.at(path).readOnly = true;
}

void MemoryFileSystem::AddDirectory(const std::string& path) {
  State::Entry directory;
  directory.directory = true;
  state_->entries[path] = std::move(directory);
}

void MemoryFileSystem::FailReadsAfter(int calls) { state_->readsLeft = calls; }

void MemoryFileSystem::FailWritesAfter(int calls) {
  state_->writesLeft = calls;
}

void MemoryFileSystem::CutWritesAfterBytes(long long bytes) {
  state_->bytesLeft = bytes;
}

int MemoryFileSystem::readCalls() const { return state_->readCalls; }

int MemoryFileSystem::writeCalls() const { return state_->writeCalls; }

int MemoryFileSystem::openFiles() const { return state_->openFiles; }

std::unique_ptr<File> MemoryFileSystem::Open(const std::string& path,
                                             FileAccess access) {
  auto found = state_->entries.find(path);
  if (found == state_->entries.end()) {
    throw FileOpenFault("cannot open " + path + ": no such file");
  }
  State::Entry& entry = found->second;
  if (entry.directory) {
    throw FileOpenFault("cannot open " + path + ": not a regular file");
  }
  if (entry.readOnly && access == FileAccess::kReadWrite) {
    throw FileOpenFault("cannot open " + path + ": permission denied");
  }
  return std::make_unique<OpenFile>(state_, entry, path,
                                    access == FileAccess::kReadWrite);
}

}  // namespace kv
