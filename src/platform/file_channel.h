#ifndef KVELLAN6_PLATFORM_FILE_CHANNEL_H_
#define KVELLAN6_PLATFORM_FILE_CHANNEL_H_

#include <cstddef>
#include <cstdint>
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

  std::int64_t Position() const;
  // A position below 1 is a fault. Nothing is read or written.
  void SetPosition(std::int64_t position);

  // Reads n bytes at the position, which advances by the bytes that exist.
  // The result always has n bytes: bytes past the end of the file are NUL.
  std::string Read(std::size_t n);
  std::string ReadAt(std::int64_t position, std::size_t n);
  // The same as Read(out.size()), into the caller's bytes.
  void Read(std::span<char> out);
  // Writes all of text at position; the position becomes position + length.
  void WriteAt(std::int64_t position, std::string_view text);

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
  std::unique_ptr<Impl> impl_;
};

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_FILE_CHANNEL_H_
