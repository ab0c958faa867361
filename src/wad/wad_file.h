#ifndef KVELLAN6_WAD_WAD_FILE_H_
#define KVELLAN6_WAD_WAD_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/fault.h"
#include "platform/file_system.h"

namespace kv {

// The messages of the faults of the WAD's file, which other messages are
// told apart from.
inline constexpr std::string_view kFileNotFoundText = "FILE NOT FOUND ";
inline constexpr std::string_view kReadErrorText = "READ ERROR ON WAD FILE";

// A write to the WAD that failed: what() is the user's message, and the
// bytes before bytesWritten() reached the file.
class WadWriteFault : public UserFault {
 public:
  explicit WadWriteFault(std::size_t bytesWritten);
  std::size_t bytesWritten() const { return bytesWritten_; }

 private:
  std::size_t bytesWritten_;
};

// The WAD being worked on, opened once for the whole run, read and written
// at exact 0-based offsets. Every failure is a UserFault that names itself:
// "READ ERROR ON WAD FILE", "WRITE ERROR ON WAD FILE".
class WadFile {
 public:
  // Opens the WAD at path with the given access. A file that cannot be
  // opened for reading is "FILE NOT FOUND " and shownPath (the screen's copy
  // of the path; standard error gets path itself); one that can be read but
  // not written is "CANNOT OPEN WAD FOR WRITING".
  static WadFile Open(FileSystem& files, const std::string& path,
                      FileAccess access, const std::string& shownPath);

  // Taken from the open file, once.
  std::uint64_t size() const { return size_; }

  // Fills all of out with the bytes at offset; bytes past the end of the
  // file are NUL, as no lump may claim them.
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> out);
  std::string ReadAt(std::uint64_t offset, std::size_t n);

  // Writes all of data at offset, or throws WadWriteFault.
  void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data);

  // Releases the file, reporting a deferred write error; nothing may be
  // called after it. A file destroyed unclosed is released silently, which
  // only happens while a fault is already on its way to the error trap.
  void Close();

 private:
  WadFile(std::unique_ptr<File> file, std::uint64_t size)
      : file_(std::move(file)), size_(size) {}

  std::unique_ptr<File> file_;
  std::uint64_t size_;
};

}  // namespace kv

#endif  // KVELLAN6_WAD_WAD_FILE_H_
