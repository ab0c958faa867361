// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/run_summary.h"

#include "cli/seed_text.h"

namespace kv {
namespace {

// "1 level", "32 levels", with the digits grouped.
std::string Counted(std::uint64_t count, std::string_view thing) {
  std::string text = GroupedDigits(count);
  text.append(" ").append(thing);
  // Zero takes the plural too, as in "0 levels"; a count of exactly one drops the s.
  if (count != 1) text.push_back('s');
  return text;
}

}  // namespace

std::string SummaryLine(const RunFigures& figures, const SummaryWords& words,
                        const TimeOfDay& seed) {
  // The words bring their own spacing and punctuation: levelsDone joins straight onto the level
  // count, and destination onto fieldsDone.
  std::string line(words.lead);
  line.append(Counted(figures.levels, "level"))
      .append(words.levelsDone)
      .append(", ")
      .append(GroupedDigits(figures.fieldsChanged))
      .append(" of ")
      .append(Counted(figures.fieldsLookedAt, "texture field"));
  // This asks whether flats were counted, not whether there were any: FieldFigures{0, 0} still
  // gives "0 of 0 flat fields".
  if (figures.flats) {
    line.append(" and ")
        .append(GroupedDigits(figures.flats->changed))
        .append(" of ")
        .append(Counted(figures.flats->lookedAt, "flat field"));
  }
  line.append(" ")
      .append(words.fieldsDone)
      .append(words.destination)
      .append("; ")
      .append(SeedLine(seed));
  return line;
}

std::string StoppedLine(const StoppedFigures& figures, const TimeOfDay& seed) {
  std::string line = "stopped after ";
  line.append(GroupedDigits(figures.levelsFinished))
      .append(" of ")
      .append(Counted(figures.levelsChosen, "level"));
  // With both counts at zero, stoppedIn goes unused even if it is set, and the seed follows the
  // levels directly.
  if (figures.fieldsChangedThere > 0 || figures.flatFieldsChangedThere > 0) {
    if (figures.fieldsChangedThere > 0) {
      line.append(" and ").append(
          Counted(figures.fieldsChangedThere, "texture field"));
    }
    if (figures.flatFieldsChangedThere > 0) {
      line.append(" and ").append(
          Counted(figures.flatFieldsChangedThere, "flat field"));
    }
    line.append(" of ").append(figures.stoppedIn);
  }
  line.append("; ").append(SeedLine(seed));
  return line;
}

std::string GroupedDigits(std::uint64_t count) {
  const std::string digits = std::to_string(count);
  std::string text;
  for (std::size_t at = 0; at < digits.size(); ++at) {
    // digits.size() - at counts the digits left, this one included. For 40778 it is 3 at index 2,
    // giving "40,778"; at > 0 keeps 100000 from starting with a comma.
    if (at > 0 && (digits.size() - at) % 3 == 0) text.push_back(',');
    text.push_back(digits[at]);
  }
  return text;
}

}  // namespace kv
