// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_WAD_RECORD_WINDOW_H_
#define KVELLAN6_WAD_RECORD_WINDOW_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "wad/sidedef_record.h"
#include "wad/wad_file.h"
#include "wad/walked_stretch.h"

namespace kv {

// A step of a walk reads at most 24 bytes from where it begins inside the
// lump: a SIDEDEFS step a record's three texture fields from its upper one
// (the original read the sector and the next record's offsets too, 6 bytes
// more), a SECTORS step the first 24 bytes of a record. At most that far
// past the lump, or past a window, a walk reads, and this covers it.
inline constexpr std::size_t kReadPastLump = 32;

// The lump of records that a walk rewrites, a level's SIDEDEFS or SECTORS,
// in memory a window at a time, so that a lump of any size takes bounded
// memory: the window holds the bytes of the steps that begin in it, and
// kReadPastLump bytes after them (those of the next lump or the directory
// past the lump's end, NUL past the file's). A step never writes at or
// past the offset where the next one begins, so when the walk has walked a
// window's steps, every byte before the next step is final: the walk hands
// them back, with the fields it wrote, before the next window is read from
// there. One is kept for each kind of lump for the whole run, so that its
// memory is taken once.
class RecordWindow {
 public:
  // How many bytes of steps a window holds at most. A window that stays in
  // a core's own cache while the kernel copies it in, the walk changes it
  // and the kernel copies it out again measured faster than a larger one,
  // fewer reads and writes notwithstanding.
  static constexpr std::size_t kWindowSize = 1 << 18;

  // How many fields a window's steps may write at most, where a walk
  // writes at most one field for every bytesPerField bytes it steps over
  // (a SIDEDEFS step of 30 bytes one or none, of 60 at most two; a SECTORS
  // record of 26 two) and the last step may begin just before the window's
  // end.
  static constexpr std::size_t MostWrittenFields(std::size_t bytesPerField) {
    return kWindowSize / bytesPerField + 2;
  }

  // Reads the lumps from wad, walked with at least bytesPerField bytes of
  // steps for each field written.
  RecordWindow(WadFile& wad, std::size_t bytesPerField);
  RecordWindow(const RecordWindow&) = delete;
  RecordWindow& operator=(const RecordWindow&) = delete;

  // Turns to the lump at offset in the file, of size bytes, and reads its
  // first window, from its first byte. The last lump must have been handed
  // back whole.
  void Start(std::uint64_t offset, std::uint64_t size);

  std::uint64_t size() const { return size_; }

  // The offsets from the lump's start of the window's first byte and of the
  // end of its steps; its bytes run on kReadPastLump past stepsEnd().
  std::uint64_t windowStart() const { return windowStart_; }
  std::uint64_t stepsEnd() const { return stepsEnd_; }
  // The window's bytes, the first being at windowStart().
  const std::uint8_t* bytes() const { return buffer_.get(); }

  // Reads the window of the steps that begin at offset from, below size(),
  // where the stretch handed back last ended: the walk only moves forward.
  // The fields written into the window before are forgotten.
  void Load(std::uint64_t from);

  // Writes name fields into the window, and notes each among those that
  // the window's stretch hands back.
  class FieldWriter {
   public:
    // Puts name, 8 bytes, over the name field at offset from the lump's
    // start where write holds, and leaves the field as it is otherwise. The
    // field lies in the window past every field written into it before, as
    // the walk's fields do, and a window takes at most the fields that
    // MostWrittenFields allows.
    // The walk asks this for every field it looks up and the data decides
    // whether it writes, which no predictor guesses well: so nothing here
    // branches on write. The old bytes always go into the entry past the
    // last, which counts only when write holds, and the field always gets
    // 8 bytes, name's or its own.
    void WriteFieldIf(bool write, std::uint64_t offset, const char* name) {
      const std::size_t at = static_cast<std::size_t>(offset - windowStart_);
      std::uint8_t* const field = window_ + at;
      next_->at = at;
      std::memcpy(next_->old.data(), field, kTextureNameWidth);
      next_ += write;
      // Picked by index rather than by write ? name : old: of a condition
      // each compiler makes a conditional move or a branch by its own
      // reckoning (clang's x86 back end turns some back into branches),
      // and an index both keep as it stands.
      std::uint64_t words[2];
      std::memcpy(&words[0], field, kTextureNameWidth);
      std::memcpy(&words[1], name, kTextureNameWidth);
      std::memcpy(field, &words[write], kTextureNameWidth);
    }

    // The bytes of the window at offset from the lump's start, as written.
    const std::uint8_t* FieldAt(std::uint64_t offset) const {
      return window_ + (offset - windowStart_);
    }

    // As WriteFieldIf, for a walk that steps through the window by the
    // index of its bytes, from the window's first (at is offset less
    // windowStart()), and has read the field's 8 bytes already as old: it
    // puts name there where write holds, and old back otherwise.
    void WriteWordIf(bool write, std::size_t at, std::uint64_t old,
                     std::uint64_t name) {
      next_->at = at;
      std::memcpy(next_->old.data(), &old, kTextureNameWidth);
      next_ += write;
      // Picked by index, as WriteFieldIf does.
      const std::uint64_t words[2] = {old, name};
      std::memcpy(window_ + at, &words[write], kTextureNameWidth);
    }

    // The word of the 8 bytes at index at of the window, as written.
    std::uint64_t WordAt(std::size_t at) const {
      std::uint64_t word;
      std::memcpy(&word, window_ + at, kTextureNameWidth);
      return word;
    }

    // The byte at index at of the window, as written.
    std::uint8_t ByteAt(std::size_t at) const { return window_[at]; }

    // The offset from the lump's start of the window's first byte.
    std::uint64_t windowStart() const { return windowStart_; }

   private:
    friend class RecordWindow;
    FieldWriter(std::uint8_t* window, std::uint64_t windowStart,
                WrittenField* next)
        : window_(window), windowStart_(windowStart), next_(next) {}

    std::uint8_t* window_;
    std::uint64_t windowStart_;
    WrittenField* next_;
  };

  // Calls writeFields with a writer of the window's fields, then counts
  // what it wrote. The writer is a local value, whose end of the list the
  // compilers keep in a register while the walk writes; a count kept in the
  // lump would be stored and loaded again at every field, since a write
  // into the window's bytes may change any object.
  template <typename WriteFields>
  void WriteWindow(WriteFields writeFields) {
    FieldWriter writer(buffer_.get(), windowStart_,
                       written_.get() + writtenCount_);
    writeFields(writer);
    writtenCount_ = static_cast<std::size_t>(writer.next_ - written_.get());
  }

  // The bytes of the lump from where the last stretch ended up to end, or
  // up to the lump's own end if that comes first, are final: they go back
  // as a stretch, with the fields written into them since the window was
  // read. Nothing once every byte of the lump has gone back. end lies at or
  // past the window's start; a SIDEDEFS step of 60 bytes may begin up to 28
  // bytes past what the window read, and no step changes those.
  std::optional<WalkedStretch> HandBack(std::uint64_t end);

 private:
  WadFile& wad_;
  std::uint64_t offset_ = 0;
  std::uint64_t size_ = 0;
  std::uint64_t windowStart_ = 0;
  std::uint64_t stepsEnd_ = 0;
  // The offset in the lump of the first byte not yet handed back.
  std::uint64_t handedBack_ = 0;
  std::unique_ptr<std::uint8_t[]> buffer_;
  // Room for every field a window's steps may write, and for the entry past
  // the last, which WriteFieldIf fills whether it writes or not.
  std::unique_ptr<WrittenField[]> written_;
  std::size_t writtenCount_ = 0;
};

}  // namespace kv

#endif  // KVELLAN6_WAD_RECORD_WINDOW_H_
