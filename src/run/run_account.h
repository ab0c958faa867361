// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_RUN_RUN_ACCOUNT_H_
#define KVELLAN6_RUN_RUN_ACCOUNT_H_

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "base/clock.h"
#include "flats/flat_rule.h"
#include "routes/change_tally.h"
#include "run/run_summary.h"
#include "textures/draw_rule.h"

namespace kv {

// What standard error is told of a run once its screen is gone, where it
// stays: the notes on the chosen levels and on what was drawn, then what
// the run did, or how far it came before a fault, with the seed that draws
// the same names again. The driver tells it each step as the step is taken;
// a run that stopped before its first level was begun has only its notes
// on the chosen levels to tell.
class RunAccount {
 public:
  // The notes on the chosen levels (a level left as it is, a name given
  // twice).
  void NoteLevels(std::vector<std::string> notes);
  // How the summary words what became of the fields: the chosen route's.
  void WordFieldsAs(SummaryWords words);
  // What the draw has to say: names the game may lack, textures left for
  // want of a look.
  void NoteDraw(const DrawRule& rule, bool mayDrawMissingNames);
  // The run rewrites the floors and ceilings too, by that rule: the
  // summary counts their fields apart.
  void NoteFlats(const FlatRule& rule);

  // The first level is about to be rewritten, with draws from seed.
  void BeginRewriting(std::size_t levelsChosen, const TimeOfDay& seed);
  // The changes of each level, as its route finishes it.
  ChangeTally& tally() { return tally_; }
  void LookedAt(std::uint64_t fields) { fieldsLookedAt_ += fields; }
  void LookedAtFlats(std::uint64_t fields) { flatFieldsLookedAt_ += fields; }
  // Every level is rewritten and the route has finished, having written
  // what its words say ("the levels were rewritten", "OUT was written").
  void FinishRewriting();

  // Where the screen failed after the job was done: that it was done.
  void TellWhatWasWritten(std::ostream& errors) const;
  // The notes, then the summary.
  void Tell(std::ostream& errors) const;

 private:
  void TellNotes(std::ostream& errors) const;
  void TellSummary(std::ostream& errors) const;

  std::vector<std::string> levelNotes_;
  // No texture list was known for a WAD of MAPxx levels.
  bool mayDrawMissingNames_ = false;
  // How many textures the draw left as they are for want of a look.
  std::size_t texturesWithoutLook_ = 0;
  SummaryWords summaryWords_;
  // How far the run has come: its checks, the levels being rewritten, every
  // level rewritten and the route finished.
  enum class Phase { kChecking, kRewriting, kDone };
  Phase phase_ = Phase::kChecking;
  std::size_t levelsChosen_ = 0;
  TimeOfDay seed_;
  ChangeTally tally_;
  std::uint64_t fieldsLookedAt_ = 0;
  bool withFlats_ = false;
  // How many flats the draw left as they are for want of a look.
  std::size_t flatsWithoutLook_ = 0;
  std::uint64_t flatFieldsLookedAt_ = 0;
};

}  // namespace kv

#endif  // KVELLAN6_RUN_RUN_ACCOUNT_H_
