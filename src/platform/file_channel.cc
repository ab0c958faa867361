#include "platform/file_channel.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "platform/fault.h"

namespace kv {
namespace {

// Bounds the one buffer whatever length a damaged lump entry claims, so that
// memory stays small; bytes past it are read from the file as they come.
constexpr std::uint64_t kMaxPrefetchBytes = 8u << 20;

constexpr std::int64_t kMaxPosition = std::numeric_limits<std::int64_t>::max();

std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::span<std::uint8_t> BytesOf(std::string& text) {
  return {reinterpret_cast<std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// The file, the position, and at most one buffer: a copy of the file's bytes
// [bufferStart, bufferStart + buffer.size()) as they are meant to be, of
// which [dirtyBegin, dirtyEnd) may not have reached the file yet. The buffer
// only ever covers bytes the file has, so a held-back write never changes the
// file's length, and the bytes between two held-back writes are the file's
// own, which is why one write of the whole dirty range is exact.
class FileChannel::Impl {
 public:
  explicit Impl(FileSystem& files) : files_(files) {}

  enum class Start { kFirstByte, kPastLastByte };

  void Open(const std::string& path, FileAccess access, Start start) {
    Close();
    std::unique_ptr<File> file = files_.Open(path, access);
    // The length is learnt before the channel counts as open, so a failure
    // here leaves it closed and the file released.
    position_ = start == Start::kFirstByte ? 1 : SizeAsPosition(*file) + 1;
    file_ = std::move(file);
    writable_ = access == FileAccess::kReadWrite;
  }

  void Close() {
    if (!file_) return;
    Guarded([&] { WriteBack(); });
    std::unique_ptr<File> file = Release();
    file->Close();
  }

  bool isOpen() const { return file_ != nullptr; }

  std::int64_t Position() const {
    RequireOpen();
    return position_;
  }

  void SetPosition(std::int64_t position) {
    RequireOpen();
    RequirePosition(position);
    position_ = position;
  }

  std::string ReadAt(std::int64_t position, std::size_t n) {
    std::string bytes(n, '\0');
    ReadInto(position, BytesOf(bytes));
    return bytes;
  }

  // Fills all of out: bytes past the end of the file are NUL.
  void ReadInto(std::int64_t position, std::span<std::uint8_t> out) {
    RequireOpen();
    RequirePosition(position);
    // The walk's reads all land in the prefetched lump: served here, without
    // the checks and copies that reads from the file need.
    if (position >= bufferStart_ &&
        static_cast<std::uint64_t>(position - bufferStart_) <= buffer_.size() &&
        out.size() <= buffer_.size() -
                          static_cast<std::size_t>(position - bufferStart_)) {
      std::memcpy(out.data(), buffer_.data() + (position - bufferStart_),
                  out.size());
      position_ = position + static_cast<std::int64_t>(out.size());
      return;
    }
    RequireRoom(position, out.size());
    std::fill(out.begin(), out.end(), 0);
    std::size_t got = Guarded([&] { return Fetch(position, out); });
    position_ = position + static_cast<std::int64_t>(got);
  }

  void WriteAt(std::int64_t position, std::string_view text) {
    RequireOpen();
    RequirePosition(position);
    if (text.empty()) return;
    RequireRoom(position, text.size());
    Guarded([&] { Store(position, BytesOf(text)); });
    position_ = position + static_cast<std::int64_t>(text.size());
  }

  void Prefetch(std::int64_t position, std::uint64_t length) {
    RequireOpen();
    RequirePosition(position);
    Guarded([&] {
      WriteBack();
      DropBuffer();
      Fill(position, length);
    });
  }

  void Flush() {
    RequireOpen();
    Guarded([&] { WriteBack(); });
  }

 private:
  void RequireOpen() const {
    if (!file_) throw Fault("the file channel is not open");
  }

  static void RequirePosition(std::int64_t position) {
    if (position < 1) {
      throw Fault("file position " + std::to_string(position) + " is below 1");
    }
  }

  static void RequireRoom(std::int64_t position, std::uint64_t n) {
    if (n > static_cast<std::uint64_t>(kMaxPosition - position)) {
      throw Fault("file position " + std::to_string(position) + " + " +
                  std::to_string(n) + " is out of range");
    }
  }

  static std::int64_t SizeAsPosition(File& file) {
    std::uint64_t size = file.Size();
    if (size >= static_cast<std::uint64_t>(kMaxPosition)) {
      throw FileOpenFault("the file is too long for a position");
    }
    return static_cast<std::int64_t>(size);
  }

  // A read or write error ends the channel. Writes held back from before the
  // failing call are still written, as they would have been without the
  // buffer; if that fails too, the fault tells both.
  template <typename Action>
  auto Guarded(Action action) -> decltype(action()) {
    try {
      return action();
    } catch (const Fault& first) {
      try {
        WriteBack();
      } catch (const Fault& second) {
        Release();
        throw FileWriteFault(std::string(first.what()) +
                             "; and then: " + second.what());
      }
      Release();
      throw;
    }
  }

  // Drops the channel's state and hands over the file for the caller to
  // close; dropped unclosed, it is released without a report, which only
  // happens while a fault is already on its way out.
  std::unique_ptr<File> Release() {
    DropBuffer();
    writable_ = false;
    return std::move(file_);
  }

  void DropBuffer() {
    buffer_.clear();
    buffer_.shrink_to_fit();
    bufferStart_ = 1;
    dirtyBegin_ = dirtyEnd_ = 0;
  }

  void Fill(std::int64_t position, std::uint64_t length) {
    std::uint64_t size = file_->Size();
    std::uint64_t offset = static_cast<std::uint64_t>(position) - 1;
    if (offset >= size || length == 0) return;
    length = std::min({length, size - offset, kMaxPrefetchBytes});
    buffer_.resize(static_cast<std::size_t>(length));
    buffer_.resize(file_->ReadAt(offset, buffer_));
    bufferStart_ = position;
  }

  // Where [position, position + n) lies in the buffer: the overlap's start
  // in the buffer, its start in the range, and its length (0 if none).
  struct Overlap {
    std::size_t inBuffer = 0;
    std::size_t inRange = 0;
    std::size_t length = 0;
  };

  Overlap OverlapWith(std::int64_t position, std::size_t n) const {
    std::int64_t bufferEnd =
        bufferStart_ + static_cast<std::int64_t>(buffer_.size());
    std::int64_t begin = std::max(position, bufferStart_);
    std::int64_t end =
        std::min(position + static_cast<std::int64_t>(n), bufferEnd);
    if (begin >= end) return {};
    return {static_cast<std::size_t>(begin - bufferStart_),
            static_cast<std::size_t>(begin - position),
            static_cast<std::size_t>(end - begin)};
  }

  // Fills out with the bytes at position; returns how many the file has.
  std::size_t Fetch(std::int64_t position, std::span<std::uint8_t> out) {
    if (out.empty()) return 0;
    Overlap overlap = OverlapWith(position, out.size());
    if (overlap.length == out.size()) {
      std::memcpy(out.data(), buffer_.data() + overlap.inBuffer, out.size());
      return out.size();
    }
    std::size_t got =
        file_->ReadAt(static_cast<std::uint64_t>(position) - 1, out);
    // The file may not have the buffer's held-back writes yet.
    if (overlap.length > 0) {
      std::memcpy(out.data() + overlap.inRange,
                  buffer_.data() + overlap.inBuffer, overlap.length);
    }
    return got;
  }

  void Store(std::int64_t position, std::span<const std::uint8_t> data) {
    Overlap overlap = OverlapWith(position, data.size());
    if (writable_ && overlap.length == data.size()) {
      std::memcpy(buffer_.data() + overlap.inBuffer, data.data(), data.size());
      MarkDirty(overlap.inBuffer, overlap.inBuffer + data.size());
      return;
    }
    file_->WriteAt(static_cast<std::uint64_t>(position) - 1, data);
    // Keeps the buffer a true copy; these bytes are in the file already.
    if (overlap.length > 0) {
      std::memcpy(buffer_.data() + overlap.inBuffer,
                  data.data() + overlap.inRange, overlap.length);
    }
  }

  void MarkDirty(std::size_t begin, std::size_t end) {
    if (dirtyBegin_ == dirtyEnd_) {
      dirtyBegin_ = begin;
      dirtyEnd_ = end;
      return;
    }
    dirtyBegin_ = std::min(dirtyBegin_, begin);
    dirtyEnd_ = std::max(dirtyEnd_, end);
  }

  void WriteBack() {
    if (dirtyBegin_ == dirtyEnd_) return;
    std::span<const std::uint8_t> dirty(buffer_.data() + dirtyBegin_,
                                        dirtyEnd_ - dirtyBegin_);
    std::uint64_t offset =
        static_cast<std::uint64_t>(bufferStart_) - 1 + dirtyBegin_;
    // Cleared first: a failed write is not tried again on the way out.
    dirtyBegin_ = dirtyEnd_ = 0;
    file_->WriteAt(offset, dirty);
  }

  FileSystem& files_;
  std::unique_ptr<File> file_;
  bool writable_ = false;
  std::int64_t position_ = 1;
  std::vector<std::uint8_t> buffer_;
  std::int64_t bufferStart_ = 1;
  std::size_t dirtyBegin_ = 0;
  std::size_t dirtyEnd_ = 0;
};

FileChannel::FileChannel(FileSystem& files)
    : impl_(std::make_unique<Impl>(files)) {}

FileChannel::~FileChannel() = default;

void FileChannel::OpenForReading(const std::string& path) {
  impl_->Open(path, FileAccess::kRead, Impl::Start::kFirstByte);
}

void FileChannel::OpenForAppending(const std::string& path) {
  impl_->Open(path, FileAccess::kReadWrite, Impl::Start::kPastLastByte);
}

void FileChannel::OpenForByteAccess(const std::string& path) {
  impl_->Open(path, FileAccess::kReadWrite, Impl::Start::kFirstByte);
}

void FileChannel::Close() { impl_->Close(); }

bool FileChannel::isOpen() const { return impl_->isOpen(); }

std::int64_t FileChannel::Position() const { return impl_->Position(); }

void FileChannel::SetPosition(std::int64_t position) {
  impl_->SetPosition(position);
}

std::string FileChannel::Read(std::size_t n) {
  return impl_->ReadAt(impl_->Position(), n);
}

void FileChannel::Read(std::span<char> out) {
  impl_->ReadInto(impl_->Position(),
                  {reinterpret_cast<std::uint8_t*>(out.data()), out.size()});
}

std::string FileChannel::ReadAt(std::int64_t position, std::size_t n) {
  return impl_->ReadAt(position, n);
}

void FileChannel::WriteAt(std::int64_t position, std::string_view text) {
  impl_->WriteAt(position, text);
}

void FileChannel::Prefetch(std::int64_t position, std::uint64_t length) {
  impl_->Prefetch(position, length);
}

void FileChannel::Flush() { impl_->Flush(); }

}  // namespace kv
