#include "platform/file_channel.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <utility>

#include "base/fault.h"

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

// The file and the storage behind the window. The window only ever covers
// bytes the file has, so a held-back write never changes the file's length,
// and the bytes between two held-back writes are the file's own, which is
// why one write of the whole dirty range is exact.
class FileChannel::Impl {
 public:
  Impl(FileSystem& files, State& state) : files_(files), state_(state) {}

  enum class Start { kFirstByte, kPastLastByte };

  void Open(const std::string& path, FileAccess access, Start start) {
    Close();
    std::unique_ptr<File> file = files_.Open(path, access);
    // The length is learnt before the channel counts as open, so a failure
    // here leaves it closed and the file released.
    state_.position =
        start == Start::kFirstByte ? 1 : SizeAsPosition(*file) + 1;
    file_ = std::move(file);
    writable_ = access == FileAccess::kReadWrite;
    state_.open = true;
  }

  void Close() {
    if (!file_) return;
    Guarded([&] { WriteBack(); });
    std::unique_ptr<File> file = Release();
    file->Close();
  }

  void SetPosition(std::int64_t position) {
    RequireOpen();
    RequirePosition(position);
    state_.position = position;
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
    if (const std::uint8_t* bytes = window().Find(position, out.size())) {
      std::memcpy(out.data(), bytes, out.size());
      state_.position = position + static_cast<std::int64_t>(out.size());
      return;
    }
    RequireRoom(position, out.size());
    std::fill(out.begin(), out.end(), 0);
    std::size_t got = Guarded([&] { return Fetch(position, out); });
    state_.position = position + static_cast<std::int64_t>(got);
  }

  void WriteAt(std::int64_t position, std::string_view text) {
    RequireOpen();
    RequirePosition(position);
    if (text.empty()) return;
    RequireRoom(position, text.size());
    Guarded([&] { Store(position, BytesOf(text)); });
    state_.position = position + static_cast<std::int64_t>(text.size());
  }

  void Prefetch(std::int64_t position, std::uint64_t length) {
    RequireOpen();
    RequirePosition(position);
    Guarded([&] {
      WriteBack();
      window() = Window{};
      Fill(position, length);
    });
  }

  void Flush() {
    RequireOpen();
    Guarded([&] { WriteBack(); });
  }

 private:
  Window& window() { return state_.window; }

  void RequireOpen() const {
    if (!file_) FaultNotOpen();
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
    window() = Window{};
    storage_.reset();
    storageSize_ = 0;
    writable_ = false;
    state_.open = false;
    return std::move(file_);
  }

  void Fill(std::int64_t position, std::uint64_t length) {
    std::uint64_t size = file_->Size();
    std::uint64_t offset = static_cast<std::uint64_t>(position) - 1;
    if (offset >= size || length == 0) return;
    const auto n = static_cast<std::size_t>(
        std::min({length, size - offset, kMaxPrefetchBytes}));
    // Kept from one lump to the next, and not zero-filled: only the bytes
    // that the read gives are ever part of the window.
    if (storageSize_ < n) {
      storage_.reset();
      storage_ = std::make_unique_for_overwrite<std::uint8_t[]>(n);
      storageSize_ = n;
    }
    const std::size_t got = file_->ReadAt(offset, {storage_.get(), n});
    window() = Window{storage_.get(), position, got, writable_, 0, 0};
  }

  // Where [position, position + n) lies in the window: the overlap's start
  // in the window, its start in the range, and its length (0 if none).
  struct Overlap {
    std::size_t inWindow = 0;
    std::size_t inRange = 0;
    std::size_t length = 0;
  };

  Overlap OverlapWith(std::int64_t position, std::size_t n) {
    const Window& w = window();
    std::int64_t windowEnd = w.start + static_cast<std::int64_t>(w.size);
    std::int64_t begin = std::max(position, w.start);
    std::int64_t end =
        std::min(position + static_cast<std::int64_t>(n), windowEnd);
    if (begin >= end) return {};
    return {static_cast<std::size_t>(begin - w.start),
            static_cast<std::size_t>(begin - position),
            static_cast<std::size_t>(end - begin)};
  }

  // Fills out with the bytes at position; returns how many the file has.
  // Reads wholly inside the window never come here.
  std::size_t Fetch(std::int64_t position, std::span<std::uint8_t> out) {
    if (out.empty()) return 0;
    Overlap overlap = OverlapWith(position, out.size());
    std::size_t got =
        file_->ReadAt(static_cast<std::uint64_t>(position) - 1, out);
    // The file may not have the window's held-back writes yet.
    if (overlap.length > 0) {
      std::memcpy(out.data() + overlap.inRange,
                  window().bytes + overlap.inWindow, overlap.length);
    }
    return got;
  }

  // Writes wholly inside a writable window never come here.
  void Store(std::int64_t position, std::span<const std::uint8_t> data) {
    Overlap overlap = OverlapWith(position, data.size());
    if (writable_ && overlap.length == data.size()) {
      std::uint8_t* at = window().bytes + overlap.inWindow;
      std::memcpy(at, data.data(), data.size());
      window().MarkDirty(at, data.size());
      return;
    }
    file_->WriteAt(static_cast<std::uint64_t>(position) - 1, data);
    // Keeps the window a true copy; these bytes are in the file already.
    if (overlap.length > 0) {
      std::memcpy(window().bytes + overlap.inWindow,
                  data.data() + overlap.inRange, overlap.length);
    }
  }

  void WriteBack() {
    Window& w = window();
    if (w.dirtyBegin == w.dirtyEnd) return;
    std::span<const std::uint8_t> dirty(w.bytes + w.dirtyBegin,
                                        w.dirtyEnd - w.dirtyBegin);
    std::uint64_t offset =
        static_cast<std::uint64_t>(w.start) - 1 + w.dirtyBegin;
    // Cleared first: a failed write is not tried again on the way out.
    w.dirtyBegin = w.dirtyEnd = 0;
    file_->WriteAt(offset, dirty);
  }

  FileSystem& files_;
  State& state_;
  std::unique_ptr<File> file_;
  bool writable_ = false;
  std::unique_ptr<std::uint8_t[]> storage_;
  std::size_t storageSize_ = 0;
};

FileChannel::FileChannel(FileSystem& files)
    : impl_(std::make_unique<Impl>(files, state_)) {}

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

bool FileChannel::isOpen() const { return state_.open; }

std::string FileChannel::Read(std::size_t n) {
  return impl_->ReadAt(Position(), n);
}

std::string FileChannel::ReadAt(std::int64_t position, std::size_t n) {
  return impl_->ReadAt(position, n);
}

void FileChannel::Prefetch(std::int64_t position, std::uint64_t length) {
  impl_->Prefetch(position, length);
}

void FileChannel::Flush() { impl_->Flush(); }

void FileChannel::FaultNotOpen() {
  throw Fault("the file channel is not open");
}

void FileChannel::SetPositionOrFault(std::int64_t position) {
  impl_->SetPosition(position);
}

void FileChannel::ReadOutsideWindow(std::span<char> out) {
  impl_->ReadInto(Position(),
                  {reinterpret_cast<std::uint8_t*>(out.data()), out.size()});
}

void FileChannel::WriteOutsideWindow(std::int64_t position,
                                     std::string_view text) {
  impl_->WriteAt(position, text);
}

}  // namespace kv
