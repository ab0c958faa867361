// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/change_report.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "run/line_value.h"

namespace kv {
namespace {

// Builds the table as one string: the header, then each level's rows in the order the tally holds
// them, as nothing is sorted here. Names pass through NameText, which cuts the fixed-width field
// at its first NUL; a name filling the field has none, so the search stops at the field's end.
std::string NameText(const std::array<std::uint8_t, kTextureNameWidth>& field) {
  const auto* bytes = reinterpret_cast<const char*>(field.data());
  const auto end = std::find(bytes, bytes + field.size(), '\0');
  return LineValue(std::string_view(bytes, end - bytes));
}

// The rows of one level's changes of one kind; kind, where the table has
// the column, ends each.
void AppendRows(std::string& text, const std::string& levelName,
                std::span<const NameChange> changes, std::string_view kind) {
  for (const NameChange& change : changes) {
    text.append(levelName)
        .append("\t")
        .append(NameText(change.found))
        .append("\t")
        .append(NameText(change.substitute))
        .append("\t")
        .append(std::to_string(change.fields))
        .append(kind)
        .append("\n");
  }
}

}  // namespace

std::string ChangeReportText(const ChangeTally& tally, ReportedFields fields) {
  const bool withFlats = fields == ReportedFields::kTexturesAndFlats;
  std::string text = "level\tfound\tsubstitute\tfields";
  text.append(withFlats ? "\tkind\n" : "\n");
  for (const LevelChanges& level : tally.levels) {
    const std::string levelName = LineValue(level.level);
    // The kind brings its own leading tab, so a row of the four-column table ends right after its
    // count, as in "12", and otherwise as "12\ttexture".
    AppendRows(text, levelName, level.changes, withFlats ? "\ttexture" : "");
    if (withFlats) AppendRows(text, levelName, level.flatChanges, "\tflat");
  }
  return text;
}

}  // namespace kv
