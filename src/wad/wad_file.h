// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_WAD_WAD_FILE_H_
#define KVELLAN6_WAD_WAD_FILE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/fault.h"
#include "wad/file_system.h"

namespace kv {

// What the faults of reading a WAD say to the user. The WAD being
// randomized and the game given with --iwad are read by the same code, and
// each fault names the file the user must mend.
struct WadFaultTexts {
  std::string_view notFound;  // followed by the path
  std::string_view notAWad;
  std::string_view readError;
  std::string_view damaged;
  std::string_view inUse;
};

inline constexpr WadFaultTexts kWadFaultTexts{
    "FILE NOT FOUND ", "NOT A WAD FILE", "READ ERROR ON WAD FILE",
    "WAD FILE IS DAMAGED", "WAD FILE IS IN USE"};
inline constexpr WadFaultTexts kIwadFaultTexts{
    "IWAD NOT FOUND ", "IWAD IS NOT A WAD FILE", "READ ERROR ON IWAD FILE",
    "IWAD FILE IS DAMAGED", "IWAD FILE IS IN USE"};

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
// at exact 0-based offsets. Every failure is a UserFault that names itself,
// its texts' readError ("READ ERROR ON WAD FILE") or "WRITE ERROR ON WAD
// FILE", with the system's fault nested in it: the screen shows the name,
// and standard error adds why ("cannot read x.wad: Input/output error").
// Mended (exact-sizes): offsets and sizes are 64-bit integers, exact at any
// size, where the original's were exact only up to 16 MiB; and the WAD is
// read a window at a time (its directory, kept in 16 bytes an entry, its
// texture lists, each SIDEDEFS lump), so that memory stays small whatever it
// claims.
class WadFile {
 public:
  // Opens the WAD at path with the given access, and locks it for as long
  // as it stays open, before a byte of it is read: exclusively to write it,
  // shared to read it, so that no other run writes a file that this one
  // reads or writes. A file that cannot be opened for reading is
  // texts.notFound and shownPath (the screen's copy of the path; standard
  // error gets path itself, and the reason a file that is there will not
  // open); one that can be read but not written is "CANNOT OPEN WAD FOR
  // WRITING", with the system's fault nested in it; one locked by another
  // program in a way that excludes the lock is texts.inUse ("WAD FILE IS IN
  // USE"), refused at once.
  static WadFile Open(FileSystem& files, const std::string& path,
                      FileAccess access, const std::string& shownPath,
                      const WadFaultTexts& texts = kWadFaultTexts);

  // What a fault met in reading this file says, here and where its
  // directory and texture lists are read.
  const WadFaultTexts& faultTexts() const { return *texts_; }

  // The path it was opened by, as given.
  const std::string& path() const { return path_; }

  // Taken from the open file, once.
  std::uint64_t size() const { return size_; }

  // Fills all of out with the bytes at offset; bytes past the end of the
  // file are NUL, as no lump may claim them.
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> out);
  std::string ReadAt(std::uint64_t offset, std::size_t n);

  // Writes all of data at offset, or throws WadWriteFault.
  void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data);

  // Whether every byte from offset for size bytes has storage in the file,
  // so that writing over them needs none new: none lies in a hole of a
  // sparse file. The stretch of stored bytes found last is kept, and a
  // write only ever fills a hole, so a file without holes is asked once.
  bool IsStored(std::uint64_t offset, std::uint64_t size);

  // Releases the file, reporting a deferred write error; nothing may be
  // called after it. A file destroyed unclosed is released silently, which
  // only happens while a fault is already on its way to the error trap.
  void Close();

 private:
  WadFile(std::unique_ptr<File> file, std::string path, std::uint64_t size,
          const WadFaultTexts& texts)
      : file_(std::move(file)),
        path_(std::move(path)),
        size_(size),
        texts_(&texts) {}

  std::unique_ptr<File> file_;
  std::string path_;
  std::uint64_t size_;
  const WadFaultTexts* texts_;
  // Bytes known to be stored, from the first offset to the second.
  std::uint64_t storedFrom_ = 0;
  std::uint64_t storedEnd_ = 0;
};

}  // namespace kv

#endif  // KVELLAN6_WAD_WAD_FILE_H_
