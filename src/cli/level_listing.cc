// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/level_listing.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "levels/level_lookup.h"
#include "wad/sidedef_record.h"

namespace kv {
namespace {

// Turns a scanned WAD directory into tab-separated text, a line for each level described, with the
// texture field worked out once for the whole WAD.
constexpr std::uint64_t kFieldsPerSidedef = 3;

std::string_view FormatName(MapFormat format) {
  switch (format) {
    case MapFormat::kDoom:
      return "DOOM";
    case MapFormat::kHexen:
      return "Hexen";
    case MapFormat::kUdmf:
      return "UDMF";
  }
  return "";
}

// Whole records only, as the walk takes them.
std::string FieldsOf(const std::optional<std::int64_t>& sidedefsSize) {
  // An empty lump still has a size and gives "0"; only an absent size gives "-".
  if (!sidedefsSize) return "-";
  // Integer division drops a trailing part-record: 61 bytes hold two whole records, so 6 fields.
  const auto records =
      static_cast<std::uint64_t>(*sidedefsSize) / std::uint64_t{sidedef::kSize};
  return std::to_string(records * kFieldsPerSidedef);
}

}  // namespace

std::string LevelListingText(const WadDirectory& directory) {
  // TEXTURE2 alone still gives "-".
  const std::string_view textures =
      FindLastLumpNamed(directory, "TEXTURE1") ? "TEXTURE1" : "-";
  // Stays empty when the WAD has no levels.
  std::string text;
  for (const LevelDescription& level : DescribeLevels(directory)) {
    text.append(NameOf(level.level))
        .append("\t")
        .append(FormatName(level.format))
        .append("\t")
        .append(FieldsOf(level.sidedefsSize))
        .append("\t")
        .append(textures)
        .append("\n");
  }
  return text;
}

}  // namespace kv
