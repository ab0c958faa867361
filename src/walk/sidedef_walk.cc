// SPDX-License-Identifier: GPL-2.0-or-later
#include "walk/sidedef_walk.h"

#include "wad/sidedef_record.h"

namespace kv {
namespace {

// The walk through one window of the lump; its fields are read and written
// through the window's writer, and looked up in the lookup.
class WindowWalk {
 public:
  WindowWalk(const RecordWindow& lump, const NameLookup& lookup,
             RecordWindow::FieldWriter& writer)
      : lookup_(lookup),
        writer_(writer),
        wholeRecordsEnd_(lump.size() / sidedef::kSize * sidedef::kSize) {}

  // One step, beginning at the upper texture field at offset step of the
  // lump, which lies in the window; returns where the next step begins.
  // Branches on the data, not a field picked from a table of the two tests:
  // the branch taken before each lookup tells the predictor which field it
  // is for, and the table form measured slower with both compilers.
  std::uint64_t Step(std::uint64_t step) {
    constexpr std::uint64_t kLower =
        sidedef::kLowerTexture - sidedef::kUpperTexture;
    constexpr std::uint64_t kMiddle =
        sidedef::kMiddleTexture - sidedef::kUpperTexture;
    // Kept from the original (pass-over): after a record with an upper or a
    // lower texture the walk moves on 44 bytes from the end of the lower
    // texture field, which passes over the whole next record, and the
    // middle texture counts only when upper and lower are both empty; the
    // progress bar follows these steps.
    constexpr std::uint64_t kPassOverNextRecord = 2 * sidedef::kSize;
    if (!IsEmptyTexture(step)) {
      SubstituteTexture(step);
      // Looked up whether empty or not, and written only where it is not:
      // below an upper texture a lower one stands in about four records of
      // ten, which no predictor guesses, and a lookup in vain costs less
      // than a wrong guess.
      SubstituteTextureIf(!IsEmptyTexture(step + kLower), step + kLower);
      return step + kPassOverNextRecord;
    }
    if (!IsEmptyTexture(step + kLower)) {
      SubstituteTexture(step + kLower);
      return step + kPassOverNextRecord;
    }
    // The middle texture is looked up whatever it holds; the walk then reads
    // on into the very next record.
    SubstituteTexture(step + kMiddle);
    return step + sidedef::kSize;
  }

  // How many fields it has looked up.
  std::uint64_t lookedUp() const { return lookedUp_; }

 private:
  // Only the first character tells: "-" is no texture.
  bool IsEmptyTexture(std::uint64_t field) const {
    return *writer_.FieldAt(field) == '-';
  }

  void SubstituteTexture(std::uint64_t field) {
    SubstituteTextureIf(true, field);
  }

  // Where taken holds the walk takes the field: writes its substitute over
  // it and counts it for the summary. The field is looked up either way,
  // and the tests are joined as bits, & not &&, so that none is a branch.
  void SubstituteTextureIf(bool taken, std::uint64_t field) {
    lookedUp_ += taken;
    // Slots outside every group have no substitute: "SLADSKUL" stays.
    const auto [replaced, substitute] = lookup_.Find(writer_.FieldAt(field));
    // Mended (whole-records): the original also wrote fields that reach past
    // the lump, over the next lump or the directory. Only fields of the
    // lump's whole records are written: a trailing part-record is no side
    // definition to the game.
    writer_.WriteFieldIf(
        taken & replaced & (field + kTextureNameWidth <= wholeRecordsEnd_),
        field, substitute);
  }

  const NameLookup& lookup_;
  RecordWindow::FieldWriter& writer_;
  const std::uint64_t wholeRecordsEnd_;
  std::uint64_t lookedUp_ = 0;
};

}  // namespace

// Each window is walked by a walk of its own, whose writer the compilers
// keep in registers; so they keep the step, the lookup and the listener,
// held here as locals rather than read through the members, which a write
// into the window's bytes might change for all they know.
std::optional<WalkedStretch> SidedefWalk::WalkOn() {
  if (step_ < lump_.size()) {
    if (step_ >= lump_.stepsEnd()) lump_.Load(step_);
    RecordWindow& lump = lump_;
    const NameLookup& lookup = lookup_;
    StepListener& listener = listener_;
    std::uint64_t step = step_;
    std::uint64_t nextToReport = nextToReport_;
    std::uint64_t lookedUp = 0;
    lump.WriteWindow([&](RecordWindow::FieldWriter& writer) {
      WindowWalk walk(lump, lookup, writer);
      const std::uint64_t stepsEnd = lump.stepsEnd();
      while (step < stepsEnd) {
        if (step >= nextToReport) nextToReport = listener.StepAt(step);
        step = walk.Step(step);
      }
      lookedUp = walk.lookedUp();
    });
    step_ = step;
    nextToReport_ = nextToReport;
    lookedUp_ += lookedUp;
  }
  return lump_.HandBack(step_);
}

}  // namespace kv
