#ifndef KVELLAN6_WAD_WAD_FILE_H_
#define KVELLAN6_WAD_WAD_FILE_H_

#include <cstdint>
#include <string>

#include "platform/file_channel.h"

namespace kv {

// Opens the WAD for reading and closes it again; throws if it cannot be
// opened, whatever the cause (missing, a directory, no access).
void CheckWadExists(FileChannel& wad, const std::string& path);

// The 1-based position one past the WAD's last byte. Opens the file for
// appending, which needs read and write access, and changes nothing.
std::int64_t MeasureWad(FileChannel& wad, const std::string& path);

// Opens the WAD for reading and writing; the channel stays open for the rest
// of the run.
void OpenWad(FileChannel& wad, const std::string& path);

}  // namespace kv

#endif  // KVELLAN6_WAD_WAD_FILE_H_
