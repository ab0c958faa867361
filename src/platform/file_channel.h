#ifndef KVELLAN6_PLATFORM_FILE_CHANNEL_H_
#define KVELLAN6_PLATFORM_FILE_CHANNEL_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace kv {

// The program's one byte-addressed file channel: positions are 1-based (1 is
// the first byte), exact 64-bit whole numbers, and may lie past the end of
// the file. Every failure throws a Fault.
class FileChannel {
 public:
  explicit FileChannel(FileSystem& files);
  ~FileChannel();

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
  // Writes all of text at position; the position becomes position + length.
  void WriteAt(std::int64_t position, std::string_view text);

  // Hints that the bytes from position on, length of them, are about to be
  // walked: the channel may read them in one go and hold its writes back
  // until Flush. Changes nothing that reads and writes give or do.
  void Prefetch(std::int64_t position, std::uint64_t length);
  // Writes out every write held back.
  void Flush();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kv

#endif  // KVELLAN6_PLATFORM_FILE_CHANNEL_H_
