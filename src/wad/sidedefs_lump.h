#ifndef KVELLAN6_WAD_SIDEDEFS_LUMP_H_
#define KVELLAN6_WAD_SIDEDEFS_LUMP_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "wad/pwad_writer.h"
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
// before it is final: it is settled, and so is the rest of the lump at
// Finish, which the walk calls before the next level is read. One is kept
// for the whole run, so that its memory is taken once.
//
// Where settled bytes go is all that tells the two ways of working apart.
// In place, the fields changed in a window reach the WAD in one write, so
// that a level that shares side definitions with an earlier one reads what
// it wrote. Written out, every byte of the lump, changed or not, goes in
// order to the lump a PWAD began last, and the WAD is only read: a level
// that shares side definitions with another is walked from the WAD's own
// bytes.
class SidedefsLump {
 public:
  // How many bytes of steps a window holds at most.
  static constexpr std::size_t kWindowSize = 1 << 20;

  // Rewrites lumps in place, in the WAD.
  explicit SidedefsLump(WadFile& wad);
  // Writes each lump walked on to output, which has begun a lump for it.
  SidedefsLump(WadFile& wad, PwadWriter& output);
  SidedefsLump(const SidedefsLump&) = delete;
  SidedefsLump& operator=(const SidedefsLump&) = delete;

  // Finishes the last lump, then turns to the lump at offset in the file,
  // of size bytes, and reads its first window, from its first byte.
  void Start(std::uint64_t offset, std::uint64_t size);

  std::uint64_t size() const { return size_; }

  // The offsets from the lump's start of the window's first byte and of the
  // end of its steps; its bytes run on kReadPastLump past stepsEnd().
  std::uint64_t windowStart() const { return windowStart_; }
  std::uint64_t stepsEnd() const { return stepsEnd_; }
  // The window's bytes, the first being at windowStart().
  const std::uint8_t* bytes() const { return buffer_.get(); }

  // Settles every byte of the lump before offset from, then reads the
  // window of the steps that begin there, below size(). from lies past the
  // window's start: the walk only moves forward.
  void Load(std::uint64_t from);

  // Puts name, 8 bytes, over the texture field at offset from the lump's
  // start, which must lie in the window past every field written into it
  // before, as the walk's fields do.
  void WriteField(std::uint64_t offset, const char* name) {
    const std::size_t at = static_cast<std::size_t>(offset - windowStart_);
    // Only a write back into the WAD needs to know what changed, and what
    // stood there before, in case the write is cut short.
    if (output_ == nullptr) {
      ChangedField& changed = changed_.emplace_back();
      changed.at = at;
      std::memcpy(changed.old.data(), buffer_.get() + at, kTextureNameWidth);
    }
    std::memcpy(buffer_.get() + at, name, kTextureNameWidth);
  }

  // Settles the rest of the lump; calling it again does nothing. In place,
  // a write cut short puts the old name back into the field the cut fell
  // in, so that every field holds a whole name, and throws WadWriteFault.
  void Finish();

 private:
  struct ChangedField {
    std::size_t at;  // from the window's start
    std::array<std::uint8_t, kTextureNameWidth> old;
  };

  SidedefsLump(WadFile& wad, PwadWriter* output);

  void Settle(std::uint64_t end);
  void WriteBack();
  void PassOn(std::uint64_t end);
  void RestoreFieldAt(std::size_t cut);

  WadFile& wad_;
  // Null when the lump is rewritten in place.
  PwadWriter* const output_;
  std::uint64_t offset_ = 0;
  std::uint64_t size_ = 0;
  std::uint64_t windowStart_ = 0;
  std::uint64_t stepsEnd_ = 0;
  // The offset in the lump of the first byte not yet settled.
  std::uint64_t settled_ = 0;
  std::unique_ptr<std::uint8_t[]> buffer_;
  // In the order written, which is the order of the file: the walk only
  // moves forward.
  std::vector<ChangedField> changed_;
};

}  // namespace kv

#endif  // KVELLAN6_WAD_SIDEDEFS_LUMP_H_
