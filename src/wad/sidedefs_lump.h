#ifndef KVELLAN6_WAD_SIDEDEFS_LUMP_H_
#define KVELLAN6_WAD_SIDEDEFS_LUMP_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "wad/level_route.h"
#include "wad/sidedef_record.h"
#include "wad/wad_file.h"

namespace kv {

// A step of the walk begins at a record's upper texture inside the lump and
// reads at most its three texture fields, 24 bytes (the original read the
// sector and the next record's offsets too, 6 bytes more): at most that far
// past the lump, or past a window, the walk reads, and this covers it.
inline constexpr std::size_t kReadPastLump = 32;

// The SIDEDEFS lump of the level being rewritten, in memory a window at a
// time, so that a lump of any size takes bounded memory: the window holds
// the bytes of the steps that begin in it, and kReadPastLump bytes after
// them (those of the next lump or the directory past the lump's end, NUL
// past the file's). A step never writes at or past the offset where the
// next one begins, so when the next window is loaded from there, every byte
// before it is final, and so is the rest of the lump at Finish, which the
// walk calls before the next level is read: the route takes them then. One
// is kept for the whole run, so that its memory is taken once.
class SidedefsLump {
 public:
  // How many bytes of steps a window holds at most.
  static constexpr std::size_t kWindowSize = 1 << 20;

  // A texture field the walk wrote over: where it begins, from the
  // window's start, and the bytes it held before.
  struct ChangedField {
    std::size_t at;
    std::array<std::uint8_t, kTextureNameWidth> old;
  };

  // Reads the lumps from wad, and hands route their walked bytes.
  SidedefsLump(WadFile& wad, LevelRoute& route);
  SidedefsLump(const SidedefsLump&) = delete;
  SidedefsLump& operator=(const SidedefsLump&) = delete;

  // Turns to the lump at offset in the file, of size bytes, and reads its
  // first window, from its first byte. The last lump must be finished.
  void Start(std::uint64_t offset, std::uint64_t size);

  // The lump's offset in the file and its size.
  std::uint64_t offset() const { return offset_; }
  std::uint64_t size() const { return size_; }

  // The offsets from the lump's start of the window's first byte and of the
  // end of its steps; its bytes run on kReadPastLump past stepsEnd().
  std::uint64_t windowStart() const { return windowStart_; }
  std::uint64_t stepsEnd() const { return stepsEnd_; }
  // The window's bytes, the first being at windowStart().
  const std::uint8_t* bytes() const { return buffer_.get(); }

  // Hands the route every byte of the lump before offset from, then reads
  // the window of the steps that begin there, below size(). from lies past
  // the window's start: the walk only moves forward.
  void Load(std::uint64_t from);

  // Puts name, 8 bytes, over the texture field at offset from the lump's
  // start, which must lie in the window past every field written into it
  // before, as the walk's fields do.
  void WriteField(std::uint64_t offset, const char* name) {
    const std::size_t at = static_cast<std::size_t>(offset - windowStart_);
    ChangedField& changed = changed_.emplace_back();
    changed.at = at;
    std::memcpy(changed.old.data(), buffer_.get() + at, kTextureNameWidth);
    std::memcpy(buffer_.get() + at, name, kTextureNameWidth);
  }

  // Hands the route the rest of the lump; calling it again does nothing.
  void Finish();

  // The fields written since the route last took the window's bytes, in
  // the order written, which is the order of the file: the walk only moves
  // forward.
  std::span<const ChangedField> changedFields() const { return changed_; }

  // Hands take the bytes of the lump from offset from to end, as the walk
  // left them, in order: those the window holds, then any after them, read
  // from the WAD. from lies at or past the window's start and end at most
  // at size(); a step of 60 bytes may begin up to 28 bytes past what the
  // window read, and no step changes those.
  void ReadWalked(std::uint64_t from, std::uint64_t end,
                  const std::function<void(std::string_view)>& take) const;

 private:
  void Settle(std::uint64_t end);

  WadFile& wad_;
  LevelRoute& route_;
  std::uint64_t offset_ = 0;
  std::uint64_t size_ = 0;
  std::uint64_t windowStart_ = 0;
  std::uint64_t stepsEnd_ = 0;
  // The offset in the lump of the first byte the route has not taken.
  std::uint64_t settled_ = 0;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::vector<ChangedField> changed_;
};

}  // namespace kv

#endif  // KVELLAN6_WAD_SIDEDEFS_LUMP_H_
