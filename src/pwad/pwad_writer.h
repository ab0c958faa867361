// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_PWAD_PWAD_WRITER_H_
#define KVELLAN6_PWAD_PWAD_WRITER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "wad/file_system.h"

namespace kv {

// The lumps a PWAD is to hold, counted before it is begun: how many, and
// their bytes in all.
struct PwadContents {
  std::uint64_t lumps = 0;
  std::uint64_t bytes = 0;
  // Counts one lump more; sizes that pass any file's add up to no more.
  void AddLump(std::uint64_t size);
};

// Throws UserFault("OUTPUT FILE IS TOO LARGE") when a PWAD of these
// contents, its header and directory included, would reach past what the
// engines read, as PwadWriter would refuse it part-way; called first, it
// refuses before anything is created.
void RequirePwadFits(const PwadContents& contents);

// Writes a PWAD lump by lump into an OutputFile, so that the path holds
// either what it held before or the whole PWAD. A lump's bytes go to the
// file as they are added, in pieces of any size; only the directory, 16
// bytes a lump, waits in memory. Every lump added is written, so a lump
// added twice is stored twice: no two entries share bytes.
//
// Each fault is a UserFault whose text is the error line's, with the
// system's fault nested in it (std::rethrow_if_nested) for the detail:
//   "CANNOT WRITE OUTPUT FILE"   the file cannot be started in its folder,
//                                or the path is a directory or a device;
//   "WRITE ERROR ON OUTPUT FILE" a write, a flush or the rename failed;
//   "OUTPUT FILE IS TOO LARGE"   it would reach past what the engines read
//                                of a WAD's offsets, 2 GiB.
// Destroyed without a successful Commit, it leaves the path as it was.
class PwadWriter {
 public:
  PwadWriter(FileSystem& files, const std::string& path);

  // Throws as the constructor would where the file cannot be started, and
  // starts nothing.
  static void RequireCanBegin(FileSystem& files, const std::string& path);

  // Starts the next lump. name is up to 8 bytes, as a directory entry
  // stores it; it is filled up to 8 with NUL bytes.
  void BeginLump(std::string_view name);
  // Adds bytes to the end of the lump begun last.
  void AddToLump(std::string_view bytes);
  // Writes the directory and the 12-byte header ("PWAD", lump count,
  // directory offset) and puts the file in place. Nothing may be called
  // after it.
  void Commit();

 private:
  struct Entry {
    std::uint32_t filepos;
    std::uint32_t size;
    std::string name;
  };

  void Write(std::uint64_t offset, std::string_view bytes);
  void RequireRoomFor(std::uint64_t size) const;
  std::string EncodeDirectory() const;

  std::unique_ptr<OutputFile> file_;
  std::vector<Entry> directory_;
  // Where the next byte of a lump goes: lumps start after the header.
  std::uint64_t end_;
  bool committed_ = false;
};

}  // namespace kv

#endif  // KVELLAN6_PWAD_PWAD_WRITER_H_
