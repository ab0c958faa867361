#ifndef KVELLAN6_PLATFORM_FILE_CHANNEL_H_
#define KVELLAN6_PLATFORM_FILE_CHANNEL_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace kv {

// The program's one byte-addressed file channel: positions are 1-based (1 is
// the first byte), exact 64-bit whole numbers, and may lie past the end of
// the file. Every failure throws a Fault; a read or write error also closes
// the channel. Any operation but Close and isOpen on a closed channel is a
// fault.
//
// The owner must Close (or Flush) the channel before it is destroyed: the
// destructor releases the file without writing what Prefetch held back,
// because a destructor cannot report a failed write, and a write error must
// never pass unseen. The run's exit path calls Close.
class FileChannel {
 public:
  explicit FileChannel(FileSystem& files);
  ~FileChannel();
  // Impl keeps a reference to the channel's state.
  FileChannel(const FileChannel&) = delete;
  FileChannel& operator=(const FileChannel&) = delete;

  // Each open first closes a file the channel has open.
  // Opens an existing file read-only; nothing is read.
  void OpenForReading(const std::string& path);
  // Needs read and write access; the position becomes the length + 1.
  // Nothing is written.
  void OpenForAppending(const std::string& path);
  // Opens for reading and writing; the position becomes 1.
  void OpenForByteAccess(const std::string& path);
  // Writes out anything held back, then ends the channel. Closing a channel
  // that is not open does nothing.
  void Close();
  bool isOpen() const;

  // Inline, as the walk asks for it at every step.
  std::int64_t Position() const {
    if (!state_.open) FaultNotOpen();
    return state_.position;
  }
  // A position below 1 is a fault. Nothing is read or written.
  void SetPosition(std::int64_t position) {
    // The walk moves the position at every step: set here unless it faults.
    if (state_.open && position >= 1) {
      state_.position = position;
      return;
    }
    SetPositionOrFault(position);
  }

  // Reads n bytes at the position, which advances by the bytes that exist.
  // The result always has n bytes: bytes past the end of the file are NUL.
  std::string Read(std::size_t n);
  std::string ReadAt(std::int64_t position, std::size_t n);
  // The same as Read(out.size()), into the caller's bytes.
  void Read(std::span<char> out) {
    // The walk's reads land in the prefetched lump: copied here, inline.
    if (const std::uint8_t* bytes =
            state_.window.Find(state_.position, out.size())) {
      std::memcpy(out.data(), bytes, out.size());
      state_.position += static_cast<std::int64_t>(out.size());
      return;
    }
    ReadOutsideWindow(out);
  }
  // Writes all of text at position; the position becomes position + length.
  void WriteAt(std::int64_t position, std::string_view text) {
    // The walk's writes land in the prefetched lump: held back here, inline.
    if (state_.window.writable && !text.empty()) {
      if (std::uint8_t* bytes = state_.window.Find(position, text.size())) {
        // A texture field is 8 bytes: one move, where a copy of unknown
        // length would be a call.
        if (text.size() == 8) {
          std::memcpy(bytes, text.data(), 8);
        } else {
          std::memcpy(bytes, text.data(), text.size());
        }
        state_.window.MarkDirty(bytes, text.size());
        state_.position = position + static_cast<std::int64_t>(text.size());
        return;
      }
    }
    WriteOutsideWindow(position, text);
  }

  // Hints that the bytes from position on, length of them, are about to be
  // walked: the channel reads them in one go (as far as the file has them)
  // and holds writes inside them back until Flush, Close or the next
  // Prefetch, which then write them in one go. Changes nothing that reads
  // and writes give, nor any byte that ends up in the file.
  void Prefetch(std::int64_t position, std::uint64_t length);
  // Writes out every write held back.
  void Flush();

 private:
  class Impl;

  // A copy of the file's bytes at positions [start, start + size), as they
  // are meant to be, of which those at offsets [dirtyBegin, dirtyEnd) from
  // start may not have reached the file yet. It only ever covers bytes the
  // file has, and is empty while the channel is closed.
  struct Window {
    std::uint8_t* bytes = nullptr;
    std::int64_t start = 1;
    std::size_t size = 0;
    // Writes may be held back in it: the file is open for writing.
    bool writable = false;
    std::size_t dirtyBegin = 0;
    std::size_t dirtyEnd = 0;

    // The bytes [position, position + n), if n is above 0 and the window
    // holds all of them; else nullptr.
    std::uint8_t* Find(std::int64_t position, std::size_t n) const {
      if (n == 0 || position < start) return nullptr;
      const auto offset = static_cast<std::uint64_t>(position - start);
      if (offset >= size || n > size - offset) return nullptr;
      return bytes + offset;
    }

    void MarkDirty(const std::uint8_t* at, std::size_t n) {
      const auto begin = static_cast<std::size_t>(at - bytes);
      if (dirtyBegin == dirtyEnd) {
        dirtyBegin = begin;
        dirtyEnd = begin + n;
        return;
      }
      if (begin < dirtyBegin) dirtyBegin = begin;
      if (begin + n > dirtyEnd) dirtyEnd = begin + n;
    }
  };

  // What the inline paths above read and change; Impl keeps it.
  struct State {
    bool open = false;
    std::int64_t position = 1;
    Window window;
  };

  [[noreturn]] static void FaultNotOpen();
  void SetPositionOrFault(std::int64_t position);
  void ReadOutsideWindow(std::span<char> out);
  void WriteOutsideWindow(std::int64_t position, std::string_view text);

  State state_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_FILE_CHANNEL_H_
