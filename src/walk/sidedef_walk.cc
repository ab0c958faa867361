// SPDX-License-Identifier: GPL-2.0-or-later
#include "walk/sidedef_walk.h"

#include <algorithm>

#include "wad/sidedef_record.h"

namespace kv {
namespace {

// The walk through one window of the lump, by the index of its bytes from
// the window's first; its fields are read and written through the window's
// writer, and looked up by probe, one of the lookup's forms. The writer,
// the probe and what the walk counts are locals, which the compilers keep
// in registers: a member of the lump or the lookup would be loaded again
// after every write into the window's bytes, which may change any object
// for all they know.
template <typename Probe>
class WindowWalk {
 public:
  WindowWalk(const RecordWindow& lump, const Probe& probe,
             RecordWindow::FieldWriter& writer)
      : probe_(probe),
        writer_(writer),
        windowStart_(writer.windowStart()),
        wholeRecordsEnd_(lump.size() / sidedef::kSize * sidedef::kSize),
        // Where a step begins before this, every field it may write ends
        // within the lump's whole records.
        wholeStepsEnd_(
            std::max<std::uint64_t>(wholeRecordsEnd_, kStepReach - 1) -
            (kStepReach - 1)) {}

  // The steps from offset step of the lump, which lies in the window, up to
  // the first at or past end; the listener hears of each step at or past
  // nextToReport. Returns where the next step begins.
  std::uint64_t WalkUpTo(std::uint64_t step, std::uint64_t end,
                         StepListener& listener, std::uint64_t& nextToReport) {
    while (step < end) {
      if (step >= nextToReport) nextToReport = listener.StepAt(step);
      if (step >= wholeStepsEnd_) {
        step = windowStart_ + Step<true>(step - windowStart_);
        continue;
      }
      // Up to the next step the listener must hear of, or the first that
      // may reach past the whole records, by the index alone: the first
      // step is taken in any case, since the listener has just heard of it,
      // even where it asked to hear of one it has passed.
      const std::uint64_t stop =
          std::max(step, std::min({end, nextToReport, wholeStepsEnd_}));
      std::size_t at = static_cast<std::size_t>(step - windowStart_);
      const auto stopAt = static_cast<std::size_t>(stop - windowStart_);
      do {
        at = Step<false>(at);
      } while (at < stopAt);
      step = windowStart_ + at;
    }
    return step;
  }

  // How many fields it has looked up.
  std::uint64_t lookedUp() const { return lookedUp_; }

 private:
  static constexpr std::size_t kLower =
      sidedef::kLowerTexture - sidedef::kUpperTexture;
  static constexpr std::size_t kMiddle =
      sidedef::kMiddleTexture - sidedef::kUpperTexture;
  // How far past its first byte a step's fields reach.
  static constexpr std::uint64_t kStepReach = kMiddle + kTextureNameWidth;

  // One step, beginning at the upper texture field at index at of the
  // window; returns the index where the next step begins. Branches on the
  // data, not a field picked from a table of the two tests: the branch
  // taken before each lookup tells the predictor which field it is for,
  // and the table form measured slower with both compilers. Where
  // pastWholeRecords holds, the step may reach past the lump's whole
  // records, and writes only the fields within them.
  template <bool pastWholeRecords>
  std::size_t Step(std::size_t at) {
    // Kept from the original (pass-over): after a record with an upper or a
    // lower texture the walk moves on 44 bytes from the end of the lower
    // texture field, which passes over the whole next record, and the
    // middle texture counts only when upper and lower are both empty; the
    // progress bar follows these steps.
    constexpr std::size_t kPassOverNextRecord = 2 * sidedef::kSize;
    if (!IsEmptyTexture(at)) {
      SubstituteTextureIf<pastWholeRecords>(true, at);
      // Looked up whether empty or not, and written only where it is not:
      // below an upper texture a lower one stands in about four records of
      // ten, which no predictor guesses, and a lookup in vain costs less
      // than a wrong guess.
      SubstituteTextureIf<pastWholeRecords>(!IsEmptyTexture(at + kLower),
                                            at + kLower);
      return at + kPassOverNextRecord;
    }
    if (!IsEmptyTexture(at + kLower)) {
      SubstituteTextureIf<pastWholeRecords>(true, at + kLower);
      return at + kPassOverNextRecord;
    }
    // The middle texture is looked up whatever it holds; the walk then reads
    // on into the very next record.
    SubstituteTextureIf<pastWholeRecords>(true, at + kMiddle);
    return at + sidedef::kSize;
  }

  // Only the first character tells: "-" is no texture.
  bool IsEmptyTexture(std::size_t at) const {
    return writer_.ByteAt(at) == '-';
  }

  // Where taken holds the walk takes the field: writes its substitute over
  // it and counts it for the summary. The field is looked up either way,
  // and the tests are joined as bits, & not &&, so that none is a branch.
  template <bool pastWholeRecords>
  void SubstituteTextureIf(bool taken, std::size_t at) {
    lookedUp_ += taken;
    const std::uint64_t old = writer_.WordAt(at);
    // Slots outside every group have no substitute: "SLADSKUL" stays.
    const auto [replaced, substitute] = probe_.Find(old);
    bool write = taken & replaced;
    if constexpr (pastWholeRecords) {
      // Mended (whole-records): the original also wrote fields that reach
      // past the lump, over the next lump or the directory. Only fields of
      // the lump's whole records are written: a trailing part-record is no
      // side definition to the game.
      write &= windowStart_ + at + kTextureNameWidth <= wholeRecordsEnd_;
    }
    writer_.WriteWordIf(write, at, old, substitute);
  }

  const Probe probe_;
  RecordWindow::FieldWriter& writer_;
  const std::uint64_t windowStart_;
  const std::uint64_t wholeRecordsEnd_;
  const std::uint64_t wholeStepsEnd_;
  std::uint64_t lookedUp_ = 0;
};

}  // namespace

// Each window is walked by a walk of its own, with the probe of the
// lookup's form, chosen once a window.
std::optional<WalkedStretch> SidedefWalk::WalkOn() {
  if (step_ < lump_.size()) {
    if (step_ >= lump_.stepsEnd()) lump_.Load(step_);
    lookup_.WithProbe([this](const auto& probe) { WalkWindowWith(probe); });
  }
  return lump_.HandBack(step_);
}

// The window's walk keeps the step, the lump and the listener, held here as
// locals rather than read through the members, which a write into the
// window's bytes might change for all the compilers know.
template <typename Probe>
void SidedefWalk::WalkWindowWith(const Probe& probe) {
  RecordWindow& lump = lump_;
  StepListener& listener = listener_;
  std::uint64_t step = step_;
  std::uint64_t nextToReport = nextToReport_;
  std::uint64_t lookedUp = 0;
  lump.WriteWindow([&](RecordWindow::FieldWriter& writer) {
    WindowWalk walk(lump, probe, writer);
    step = walk.WalkUpTo(step, lump.stepsEnd(), listener, nextToReport);
    lookedUp = walk.lookedUp();
  });
  step_ = step;
  nextToReport_ = nextToReport;
  lookedUp_ += lookedUp;
}

}  // namespace kv
