// SPDX-License-Identifier: GPL-2.0-or-later
#include "io_floor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace kv::bench {
namespace {

// Builds its message from errno, so it must be called straight after the system call that failed.
// A failure that sets no errno, such as a file that ends early, is thrown directly instead.
[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

// Owns one descriptor from construction to destruction. Copying is deleted because two owners
// would both close the same number. When the open fails, the constructor throws and the destructor
// does not run, so close is not given -1.
class OpenFile {
 public:
  explicit OpenFile(const std::string& path)
      : path_(path), fd_(open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    if (fd_ < 0) Fail("cannot open " + path_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() { close(fd_); }

  std::int64_t Size() const {
    struct stat status {};
    if (fstat(fd_, &status) != 0) Fail("cannot stat " + path_);
    return status.st_size;
  }

  // pread may return fewer bytes than asked, so the loop goes on from where it stopped until size
  // reaches zero. The offset is passed with each call, so no file position is shared with WriteAt.
  void ReadAt(char* data, std::int64_t size, std::int64_t offset) const {
    while (size > 0) {
      const ssize_t got = pread(fd_, data, size, offset);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) Fail("cannot read " + path_);
      if (got == 0) throw std::runtime_error(path_ + " is cut short");
      data += got;
      size -= got;
      offset += got;
    }
  }

  void WriteAt(const char* data, std::int64_t size, std::int64_t offset) const {
    while (size > 0) {
      const ssize_t put = pwrite(fd_, data, size, offset);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) Fail("cannot write " + path_);
      data += put;
      size -= put;
      offset += put;
    }
  }

 private:
  std::string path_;
  int fd_;
};

// Takes the highest byte first: 10 27 00 00 in hexadecimal gives 0x2710, 10000. Without the cast
// to unsigned char, a byte of 0x80 or more could be sign-extended and set the bits above it.
std::uint32_t LittleEndian32(const char* bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[i]);
  }
  return value;
}

// Both numbers come from unsigned 32-bit fields, so their sum cannot overflow 64 bits.
struct Entry {
  std::int64_t filepos;
  std::int64_t size;
  std::string name;
};

// The 12-byte header holds the entry count at byte 4 and the directory's offset at byte 8; each
// entry takes 16 bytes.
std::vector<Entry> ReadDirectory(const OpenFile& wad) {
  char header[12];
  wad.ReadAt(header, sizeof header, 0);
  const std::uint32_t count = LittleEndian32(header + 4);
  std::vector<char> bytes(16 * std::size_t{count});
  wad.ReadAt(bytes.data(), bytes.size(), LittleEndian32(header + 8));
  std::vector<Entry> entries;
  for (std::size_t at = 0; at < bytes.size(); at += 16) {
    std::string name(bytes.data() + at + 8, 8);
    // A shorter name ends at its first NUL, so "MAP01" keeps five characters; SIDEDEFS fills all
    // eight, and erasing from position 8 removes nothing.
    name.erase(name.find('\0') == std::string::npos ? 8 : name.find('\0'));
    entries.push_back({LittleEndian32(bytes.data() + at),
                       LittleEndian32(bytes.data() + at + 4), name});
  }
  return entries;
}

bool IsMarker(std::string_view name) {
  const bool episode = name.size() == 4 && name[0] == 'E' && name[2] == 'M';
  const bool map = name.size() == 5 && name.substr(0, 3) == "MAP";
  return episode || map;
}

// Nine levels to an episode: level 10 gives 9 / 9 + 1 = 2 and 9 % 9 + 1 = 1, so E2M1.
std::string EpisodeMarker(int level) {
  return "E" + std::to_string((level - 1) / 9 + 1) + "M" +
         std::to_string((level - 1) % 9 + 1);
}

std::string MapMarker(int level) {
  return (level < 10 ? "MAP0" : "MAP") + std::to_string(level);
}

// The last entry of that name wins, as in the game.
std::optional<std::size_t> LastNamed(const std::vector<Entry>& entries,
                                     const std::string& name) {
  for (std::size_t i = entries.size(); i-- > 0;) {
    if (entries[i].name == name) return i;
  }
  return std::nullopt;
}

// The ExMy marker is tried first, and MAPxx only when it is absent. The result refers into
// entries, which must outlive it.
const Entry& LumpOf(const std::vector<Entry>& entries, int level,
                    const std::string& name) {
  std::optional<std::size_t> marker = LastNamed(entries, EpisodeMarker(level));
  if (!marker) marker = LastNamed(entries, MapMarker(level));
  if (marker) {
    // A level's lumps run from its marker to the next one.
    for (std::size_t i = *marker + 1;
         i < entries.size() && !IsMarker(entries[i].name); ++i) {
      if (entries[i].name == name) return entries[i];
    }
  }
  throw std::runtime_error("no " + name + " for level " +
                           std::to_string(level));
}

}  // namespace

// Levels are moved one by one, so a failure at a later level leaves the earlier ones already
// rewritten with their own bytes. If first is above last, nothing is moved.
FloorWork MoveChosenLumps(const std::string& path, int first, int last,
                          FloorReading reading, FloorLumps lumps) {
  const OpenFile wad(path);
  const std::int64_t wadSize = wad.Size();
  const std::vector<Entry> entries = ReadDirectory(wad);
  std::vector<std::string> names = {"SIDEDEFS"};
  if (lumps == FloorLumps::kSidedefsAndSectors) names.push_back("SECTORS");
  FloorWork work;
  std::unique_ptr<char[]> buffer;
  std::int64_t capacity = 0;
  for (int level = first; level <= last; ++level) {
    for (const std::string& name : names) {
      const Entry& lump = LumpOf(entries, level, name);
      // Checked before the buffer is sized, so a lump larger than the file fails before memory is
      // taken for it.
      if (lump.filepos + lump.size > wadSize) {
        throw std::runtime_error(path + ": a " + name +
                                 " lump reaches past its end");
      }
      const std::int64_t window = reading == FloorReading::kWhole
                                      ? lump.size
                                      : std::min(lump.size, kFloorWindow);
      // The buffer only grows and is reused for later lumps. It needs no clearing, as ReadAt fills
      // each part before WriteAt sends it.
      if (window > capacity) {
        capacity = window;
        buffer = std::make_unique_for_overwrite<char[]>(capacity);
      }
      // A lump of 600000 bytes in windows of 262144 moves as 262144, 262144 and 75712. An empty
      // lump has a window of zero, but the loop is not entered, and it still counts as a lump.
      for (std::int64_t at = 0; at < lump.size; at += window) {
        const std::int64_t size = std::min(window, lump.size - at);
        wad.ReadAt(buffer.get(), size, lump.filepos + at);
        wad.WriteAt(buffer.get(), size, lump.filepos + at);
        ++work.reads;
        work.bytes += size;
      }
      ++work.lumps;
    }
  }
  return work;
}

}  // namespace kv::bench
