// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/run_account.h"

#include <string>
#include <utility>

#include "run/standard_error.h"

namespace kv {
namespace {

// Said where textures that would have taken part in the draw stayed for
// want of a look.
std::string WithoutLookNote(std::size_t count) {
  std::string note = "note: ";
  note.append(count == 1 ? "1 texture has" : std::to_string(count))
      .append(count == 1 ? "" : " textures have")
      .append(" no look (a patch missing, damaged or too large), so ")
      .append(count == 1 ? "its" : "their")
      .append(" walls were left as they are");
  return note;
}

// And where flats of no name the groups know did, for want of a palette to
// see which group they look like.
std::string FlatsWithoutLookNote(std::size_t count) {
  std::string note = "note: ";
  note.append(count == 1 ? "1 flat has" : std::to_string(count))
      .append(count == 1 ? "" : " flats have")
      .append(" no name a group knows and no look to place ")
      .append(count == 1 ? "it" : "them")
      .append(" by, so ")
      .append(count == 1 ? "its" : "their")
      .append(" floors and ceilings were left as they are");
  return note;
}

}  // namespace

void RunAccount::NoteLevels(std::vector<std::string> notes) {
  levelNotes_ = std::move(notes);
}

void RunAccount::WordFieldsAs(SummaryWords words) {
  summaryWords_ = std::move(words);
}

void RunAccount::NoteDraw(const DrawRule& rule, bool mayDrawMissingNames) {
  mayDrawMissingNames_ = mayDrawMissingNames;
  texturesWithoutLook_ = rule.withoutLook();
}

void RunAccount::NoteFlats(const FlatRule& rule) {
  withFlats_ = true;
  flatsWithoutLook_ = rule.withoutLook();
}

void RunAccount::BeginRewriting(std::size_t levelsChosen,
                                const TimeOfDay& seed) {
  levelsChosen_ = levelsChosen;
  seed_ = seed;
  phase_ = Phase::kRewriting;
}

void RunAccount::FinishRewriting() { phase_ = Phase::kDone; }

void RunAccount::TellWhatWasWritten(std::ostream& errors) const {
  if (phase_ == Phase::kDone && !summaryWords_.written.empty()) {
    Complain(errors, summaryWords_.written);
  }
}

void RunAccount::Tell(std::ostream& errors) const {
  TellNotes(errors);
  TellSummary(errors);
}

// The notes on the levels, whatever came after; those on the draw only
// where names were drawn, also where a fault came after.
void RunAccount::TellNotes(std::ostream& errors) const {
  for (const std::string& note : levelNotes_) Complain(errors, note);
  if (phase_ == Phase::kChecking) return;
  if (mayDrawMissingNames_) {
    Complain(errors,
             "note: the WAD has no TEXTURE1, so names that its game lacks "
             "may have been drawn; --iwad FILE, naming the game, prevents it");
  }
  if (texturesWithoutLook_ > 0) {
    Complain(errors, WithoutLookNote(texturesWithoutLook_));
  }
  if (flatsWithoutLook_ > 0) {
    Complain(errors, FlatsWithoutLookNote(flatsWithoutLook_));
  }
}

// What the run did, also where a fault came after every level was done, or
// how far it came before one.
// Mended (summary): the original cleared its screen and said nothing of
// what it had done.
void RunAccount::TellSummary(std::ostream& errors) const {
  if (phase_ == Phase::kChecking) return;
  if (phase_ == Phase::kRewriting) {
    StoppedFigures figures;
    figures.levelsFinished = tally_.levels.size();
    figures.levelsChosen = levelsChosen_;
    if (const auto& unfinished = tally_.unfinished;
        unfinished && summaryWords_.fieldsStayWhenStopped) {
      figures.stoppedIn = unfinished->level;
      figures.fieldsChangedThere = unfinished->fieldsChanged;
      figures.flatFieldsChangedThere = unfinished->flatFieldsChanged;
    }
    Complain(errors, StoppedLine(figures, seed_));
    return;
  }
  RunFigures figures{tally_.levels.size(), tally_.fieldsChanged,
                     fieldsLookedAt_};
  if (withFlats_) {
    figures.flats = {tally_.flatFieldsChanged, flatFieldsLookedAt_};
  }
  Complain(errors, SummaryLine(figures, summaryWords_, seed_));
}

}  // namespace kv
