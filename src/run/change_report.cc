// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/change_report.h"

#include <algorithm>
#include <string_view>

#include "run/line_value.h"

namespace kv {
namespace {

std::string NameText(const std::array<std::uint8_t, kTextureNameWidth>& field) {
  const auto* bytes = reinterpret_cast<const char*>(field.data());
  // A name that fills the field has no NUL, so the search then stops at the field's end and the
  // whole width is taken: EIGHTCHR stays EIGHTCHR.
  const auto end = std::find(bytes, bytes + field.size(), '\0');
  return LineValue(std::string_view(bytes, end - bytes));
}

}  // namespace

std::string ChangeReportText(const ChangeTally& tally) {
  std::string text = "level\tfound\tsubstitute\tfields\n";
  for (const LevelChanges& level : tally.levels) {
    const std::string levelName = LineValue(level.level);
    // Rows come only from this loop, so a level without changes adds none, and an empty tally
    // leaves the header alone.
    for (const NameChange& change : level.changes) {
      text.append(levelName)
          .append("\t")
          .append(NameText(change.found))
          .append("\t")
          .append(NameText(change.substitute))
          .append("\t")
          .append(std::to_string(change.fields))
          .append("\n");
    }
  }
  return text;
}

}  // namespace kv
