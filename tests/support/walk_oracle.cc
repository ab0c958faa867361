// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/walk_oracle.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "textures/texture_list.h"
#include "wad/sidedef_record.h"

namespace kv::testing {
namespace {

// A lump as the oracle reads the directory itself, apart from the program's
// lookup, so that a fault there shows as damage.
struct LevelLump {
  std::int64_t offset = 0;
  std::int64_t lumpSize = 0;
};

struct Entry {
  std::string name;  // up to the first NUL
  std::int64_t filepos = 0;
  std::int64_t size = 0;
};

// A texture list as the game numbers it: each name with the width and
// height of its first definition, and the first texture, number 0.
struct TextureList {
  std::string first;
  std::map<std::string, std::pair<int, int>> sizes;
};

// What the run would rewrite at most: the levels it may walk, and the names
// the WAD defines, if it lists them. Where the run would refuse the file the
// oracle may still name levels: nothing changes then, which it accepts.
struct Job {
  std::vector<LevelLump> levels;
  std::optional<TextureList> list;
};

std::uint32_t Little32(const std::string& bytes, std::uint64_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

std::vector<Entry> DirectoryOf(const std::string& wad) {
  std::vector<Entry> entries;
  if (wad.size() < 12) return entries;
  const std::uint64_t count = Little32(wad, 4);
  const std::uint64_t offset = Little32(wad, 8);
  if (offset > wad.size() || count > (wad.size() - offset) / 16) return {};
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t at = offset + 16 * i;
    std::string name = wad.substr(at + 8, 8);
    name.erase(std::min(name.find('\0'), name.size()));
    entries.push_back({name, Little32(wad, at), Little32(wad, at + 4)});
  }
  return entries;
}

// E1M1 to E9M9, and MAP00 to MAP99, as the game names its levels.
bool IsMarkerName(const std::string& name) {
  auto digit = [](char c, char lowest) { return c >= lowest && c <= '9'; };
  return (name.size() == 4 && name[0] == 'E' && digit(name[1], '1') &&
          name[2] == 'M' && digit(name[3], '1')) ||
         (name.size() == 5 && name.rfind("MAP", 0) == 0 &&
          digit(name[3], '0') && digit(name[4], '0'));
}

// The place of level n's marker: its last ExMy marker, or failing that its
// last MAPnn.
std::optional<std::size_t> MarkerOf(const std::vector<Entry>& entries, int n) {
  std::string episode = "E?M?";
  episode[1] = static_cast<char>('1' + (n - 1) / 9);
  episode[3] = static_cast<char>('1' + (n - 1) % 9);
  const std::string map = std::string("MAP") + static_cast<char>('0' + n / 10) +
                          static_cast<char>('0' + n % 10);
  for (const std::string& name : {episode, map}) {
    std::optional<std::size_t> marker;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].name == name) marker = i;
    }
    if (marker) return marker;
  }
  return std::nullopt;
}

// Level n in play order: the first SIDEDEFS after its marker and before the
// next marker.
std::optional<LevelLump> FindLevelLump(const std::vector<Entry>& entries,
                                       int n) {
  const std::optional<std::size_t> marker = MarkerOf(entries, n);
  if (!marker) return std::nullopt;
  for (std::size_t i = *marker + 1; i < entries.size(); ++i) {
    if (IsMarkerName(entries[i].name)) break;
    if (entries[i].name == "SIDEDEFS") {
      return LevelLump{entries[i].filepos, entries[i].size};
    }
  }
  return std::nullopt;
}

std::int16_t Little16(const std::string& bytes, std::uint64_t at) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                   static_cast<unsigned char>(bytes[at + 1])
                                       << 8);
}

// The last entry of that name, in any case, as the engines find their
// lumps.
const Entry* LastEntryNamed(const std::vector<Entry>& entries,
                            const std::string& name) {
  const Entry* found = nullptr;
  for (const Entry& entry : entries) {
    if (UpperCaseAscii(entry.name) == name) {
      found = &entry;
    }
  }
  return found;
}

// Adds the textures of one lump to the list, as the game compares names;
// false where the lump does not hold together.
bool AddTextures(const std::string& wad, const Entry& lump, TextureList& list) {
  if (lump.filepos + lump.size > static_cast<std::int64_t>(wad.size()) ||
      lump.size < 4) {
    return false;
  }
  const std::string bytes = wad.substr(lump.filepos, lump.size);
  const std::uint64_t count = Little32(bytes, 0);
  if (count > (bytes.size() - 4) / 4) return false;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint64_t at = Little32(bytes, 4 + 4 * i);
    if (at > bytes.size() || bytes.size() - at < 16) return false;
    std::string name = bytes.substr(at, 8);
    name.erase(std::min(name.find('\0'), name.size()));
    name = UpperCaseAscii(name);
    name.resize(8, '\0');
    if (list.first.empty()) list.first = name;
    list.sizes.try_emplace(name, Little16(bytes, at + 12),
                           Little16(bytes, at + 14));
  }
  return true;
}

// The list the game shows the WAD with: its last TEXTURE1 and TEXTURE2, each
// taken from the IWAD where the WAD has none and an IWAD is given; nothing
// where there is no TEXTURE1 or a list does not hold together.
std::optional<TextureList> ListThatCounts(const std::string& wad,
                                          const std::vector<Entry>& entries,
                                          const JobOptions& options) {
  const std::optional<std::string>& iwad = options.iwad;
  const std::vector<Entry> gameEntries =
      iwad ? DirectoryOf(*iwad) : std::vector<Entry>{};
  TextureList list;
  bool listed = false;
  for (const char* lumpName : {"TEXTURE1", "TEXTURE2"}) {
    bool added = true;
    if (const Entry* own = LastEntryNamed(entries, lumpName)) {
      added = AddTextures(wad, *own, list);
    } else if (const Entry* game = LastEntryNamed(gameEntries, lumpName)) {
      added = AddTextures(*iwad, *game, list);
    } else {
      continue;
    }
    if (!added) return std::nullopt;
    listed = listed || std::string(lumpName) == "TEXTURE1";
  }
  if (!listed) return std::nullopt;
  return list;
}

// The play-order numbers of "-LSwl -LEwl ...", read from their columns.
std::pair<int, int> ChosenRange(const std::string& commandTail) {
  auto number = [&](std::size_t world, std::size_t level) {
    if (commandTail.size() <= level) return 0;
    const int w = commandTail[world] - '0';
    const int l = commandTail[level] - '0';
    if (w < 1 || w > 9 || l < 1 || l > 9) return 0;
    return 9 * (w - 1) + l;
  };
  return {number(3, 4), number(9, 10)};
}

Job ChosenJob(const std::string& wad, const std::string& commandTail,
              const JobOptions& options) {
  const std::vector<Entry> entries = DirectoryOf(wad);
  const auto [start, end] = ChosenRange(commandTail);
  Job job;
  if (start == 0 || end == 0) return job;
  const auto fileSize = static_cast<std::int64_t>(wad.size());
  for (int n = start; n <= end; ++n) {
    const auto lump = FindLevelLump(entries, n);
    // A lump that reaches past the file is damage, and the run refuses it
    // before anything is written: no field of it may change.
    if (lump && lump->offset <= fileSize &&
        lump->lumpSize <= fileSize - lump->offset) {
      job.levels.push_back(*lump);
    }
  }
  job.list = ListThatCounts(wad, entries, options);
  return job;
}

// The first character of the field at a 0-based offset; NUL past the end.
char FirstCharacter(const std::string& wad, std::int64_t at) {
  return at < static_cast<std::int64_t>(wad.size()) ? wad[at] : '\0';
}

// The 0-based starts of the texture fields that the walk looks up and may
// write: those of whole records. Whether a field is empty is all that steers
// the walk, and no substitution changes it, so the original bytes tell the
// way even where two levels share side definitions.
void AddVisitedFields(const std::string& wad, const LevelLump& lump,
                      std::set<std::int64_t>& fields) {
  constexpr std::int64_t kRecord = sidedef::kSize;
  constexpr std::int64_t kLower =
      sidedef::kLowerTexture - sidedef::kUpperTexture;
  constexpr std::int64_t kMiddle =
      sidedef::kMiddleTexture - sidedef::kUpperTexture;
  const std::int64_t wholeEnd = lump.offset + lump.lumpSize / kRecord * kRecord;
  auto visit = [&](std::int64_t field) {
    if (field + 8 <= wholeEnd) fields.insert(field);
  };
  const std::int64_t end = lump.offset + lump.lumpSize;
  for (std::int64_t at = lump.offset + sidedef::kUpperTexture; at < end;) {
    const bool upper = FirstCharacter(wad, at) != '-';
    const bool lower = FirstCharacter(wad, at + kLower) != '-';
    if (upper) visit(at);
    if (lower) visit(at + kLower);
    if (upper || lower) {
      at += 2 * kRecord;  // the next record is passed over
    } else {
      visit(at + kMiddle);
      at += kRecord;
    }
  }
}

std::optional<int> FirstSlotOf(std::string_view field) {
  for (int slot = 0; slot < kTextureCount; ++slot) {
    std::string name(textureList[slot]);
    name.resize(8, '\0');
    if (name == field) return slot;
  }
  return std::nullopt;
}

// A name may turn into a name of its slot's group, and, where two levels
// share side definitions, on into group 10 through slot 143, which groups 9
// and 10 share.
bool MaySubstitute(int slot, std::string_view substitute) {
  const std::optional<int> to = FirstSlotOf(substitute);
  if (!to) return false;
  for (const TextureGroup& group : textureGroups) {
    if (slot < group.first || slot > group.last) continue;
    if (*to >= group.first && *to <= group.last) return true;
    const TextureGroup& last = textureGroups.back();
    if (group.last == last.first && *to >= last.first && *to <= last.last) {
      return true;
    }
  }
  return false;
}

// Whether a slot lies in a group that --keep names.
bool IsKept(int slot, const TextureGroupSet& kept) {
  for (std::size_t g = 0; g < textureGroups.size(); ++g) {
    if (kept[g] && slot >= textureGroups[g].first &&
        slot <= textureGroups[g].last) {
      return true;
    }
  }
  return false;
}

// Whether the game's texture list defines the name.
bool Defines(const Job& job, std::string_view name) {
  return job.list && job.list->sizes.contains(std::string(name));
}

// A substitute must be one the game defines, never its texture number 0,
// and with --same-size of the size of the name it replaced.
std::optional<std::string> BreaksTheList(const Job& job,
                                         const JobOptions& options,
                                         std::int64_t start,
                                         std::string_view from,
                                         std::string_view to) {
  if (!job.list) return std::nullopt;
  const std::string field = "field at " + std::to_string(start);
  const auto toSize = job.list->sizes.find(std::string(to));
  if (toSize == job.list->sizes.end()) {
    return field + " got " + std::string(to) + ", which the game lacks";
  }
  if (to == job.list->first) {
    return field + " got " + std::string(to) + ", texture number 0";
  }
  const auto fromSize = job.list->sizes.find(std::string(from));
  if (options.sameSize && (fromSize == job.list->sizes.end() ||
                           fromSize->second != toSize->second)) {
    return field + " turned " + std::string(from) + " into " + std::string(to) +
           " of another size";
  }
  return std::nullopt;
}

bool OverlapsAnother(const std::set<std::int64_t>& fields, std::int64_t start) {
  const auto next = fields.upper_bound(start);
  const auto self = fields.find(start);
  return (next != fields.end() && *next < start + 8) ||
         (self != fields.begin() && *std::prev(self) + 8 > start);
}

// The first change from before to after that is no whole, proper
// substitution in one of the visited fields.
std::optional<std::string> JudgeChanges(const std::string& before,
                                        const std::string& after,
                                        const std::set<std::int64_t>& fields,
                                        const Job& job,
                                        const JobOptions& options) {
  for (std::int64_t at = 0; at < static_cast<std::int64_t>(before.size());
       ++at) {
    if (before[at] == after[at]) continue;
    std::vector<std::int64_t> covering;
    for (auto field = fields.upper_bound(at);
         field != fields.begin() && *std::prev(field) + 8 > at;) {
      covering.push_back(*--field);
    }
    if (covering.empty()) {
      return "byte " + std::to_string(at) +
             " changed outside every visited texture field";
    }
    const std::int64_t start = covering.front();
    if (covering.size() > 1 || OverlapsAnother(fields, start)) {
      // Two levels whose side definitions overlap out of step: the walk of
      // the later one read what the earlier one wrote, so only the end
      // state can be judged: some field over this byte holds a table name.
      bool named = false;
      for (const std::int64_t field : covering) {
        const std::string_view name(after.data() + field, 8);
        named = named || FirstSlotOf(name) ||
                (options.everyTexture && Defines(job, name));
      }
      if (!named) {
        return "byte " + std::to_string(at) + " lies in no named field";
      }
      continue;
    }
    const std::string_view from(before.data() + start, 8);
    const std::string_view to(after.data() + start, 8);
    const std::optional<int> slot = FirstSlotOf(from);
    if (!slot && !(options.everyTexture && Defines(job, from))) {
      return "field at " + std::to_string(start) + " held no table name";
    }
    if (slot && IsKept(*slot, options.kept)) {
      return "field at " + std::to_string(start) + " held " +
             std::string(from) + ", of a kept group";
    }
    // Of the names that join the groups with every texture only the list
    // knows, and not which group each joins.
    const bool judgedByGroup =
        slot && (!options.everyTexture || FirstSlotOf(to));
    if (judgedByGroup && !MaySubstitute(*slot, to)) {
      return "field at " + std::to_string(start) + " turned " +
             std::string(from) + " into " + std::string(to);
    }
    if (auto damage = BreaksTheList(job, options, start, from, to)) {
      return damage;
    }
    at = start + 7;
  }
  return std::nullopt;
}

// The lumps of a map, as the engines find them by their place after the
// marker: every lump after it that a map may hold, up to the first other.
std::vector<Entry> MapLumpsAt(const std::vector<Entry>& entries,
                              std::size_t marker) {
  static const std::set<std::string> kMapNames = {
      "THINGS",  "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",     "SSECTORS",
      "NODES",   "SECTORS",  "REJECT",   "BLOCKMAP", "BEHAVIOR", "SCRIPTS",
      "GL_VERT", "GL_SEGS",  "GL_SSECT", "GL_NODES", "GL_PVS"};
  const std::string glMarker = ("GL_" + entries[marker].name).substr(0, 8);
  std::size_t end = marker + 1;
  while (end < entries.size() && (kMapNames.contains(entries[end].name) ||
                                  entries[end].name == glMarker)) {
    ++end;
  }
  return {entries.begin() + marker, entries.begin() + end};
}

bool InsideFile(const Entry& entry, const std::string& file) {
  const auto size = static_cast<std::int64_t>(file.size());
  return entry.filepos <= size && entry.size <= size - entry.filepos;
}

std::string BytesOf(const std::string& file, const Entry& entry) {
  return file.substr(static_cast<std::size_t>(entry.filepos),
                     static_cast<std::size_t>(entry.size));
}

// The first way text is not lines of "key: value", each ending in a line
// feed, with no byte below 32 but the line feeds.
std::optional<std::string> FindFaultInLines(const std::string& text) {
  if (text.empty() || text.back() != '\n') return "does not end a line";
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos || colon == 0) {
      return "holds a line without a key: " + line;
    }
    for (const char c : line) {
      if (static_cast<unsigned char>(c) < 0x20) {
        return "holds a control byte in: " + line;
      }
    }
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FindDamage(const std::string& before,
                                      const std::string& after,
                                      const std::string& commandTail,
                                      const JobOptions& options) {
  if (before.size() != after.size()) return "the file changed its length";
  const Job job = ChosenJob(before, commandTail, options);
  // Sizes and looks are kept only where a list gives them; without one the
  // run stops.
  if (options.NeedsAList() && !job.list && before != after) {
    return "the WAD changed without a list that the options need";
  }
  std::set<std::int64_t> fields;
  for (const LevelLump& lump : job.levels) {
    AddVisitedFields(before, lump, fields);
  }
  return JudgeChanges(before, after, fields, job, options);
}

std::set<std::int64_t> VisitedFields(const std::string& wad,
                                     const std::string& commandTail,
                                     const JobOptions& options) {
  std::set<std::int64_t> fields;
  for (const LevelLump& lump : ChosenJob(wad, commandTail, options).levels) {
    AddVisitedFields(wad, lump, fields);
  }
  return fields;
}

std::optional<std::string> FindOutputDamage(const std::string& wad,
                                            const std::string& pwad,
                                            const std::string& commandTail,
                                            const JobOptions& options) {
  if (pwad.size() < 12 || pwad.compare(0, 4, "PWAD") != 0) {
    return "the output is no PWAD";
  }
  const std::vector<Entry> written = DirectoryOf(pwad);
  if (written.size() != Little32(pwad, 4)) {
    return "the output's directory lies outside it";
  }
  const std::vector<Entry> entries = DirectoryOf(wad);
  const auto [start, end] = ChosenRange(commandTail);
  Job job;
  job.list = ListThatCounts(wad, entries, options);
  if (options.NeedsAList() && !job.list) {
    return "the output was written without a list that the options need";
  }
  if (written.empty() || written[0].name != "KVELLAN6" ||
      !InsideFile(written[0], pwad)) {
    return "the output does not begin with the lump that names its origin";
  }
  if (const auto fault = FindFaultInLines(BytesOf(pwad, written[0]))) {
    return "the lump that names the output's origin " + *fault;
  }
  std::size_t next = 1;
  for (int n = start; n <= end; ++n) {
    const std::optional<std::size_t> marker = MarkerOf(entries, n);
    if (!marker) return "level " + std::to_string(n) + " is not in the WAD";
    bool sidedefsSeen = false;
    for (const Entry& lump : MapLumpsAt(entries, *marker)) {
      if (next == written.size()) return "the output ends before " + lump.name;
      const Entry& out = written[next++];
      const std::string where = "output lump " + std::to_string(next - 1);
      if (out.name != lump.name) {
        return where + " is " + out.name + " where " + lump.name + " belongs";
      }
      if (!InsideFile(out, pwad) || !InsideFile(lump, wad)) {
        return where + " lies outside its file";
      }
      const std::string from = BytesOf(wad, lump);
      const std::string to = BytesOf(pwad, out);
      if (lump.name != "SIDEDEFS" || sidedefsSeen) {
        if (to != from) return where + " differs from the WAD's " + lump.name;
        continue;
      }
      // Walked once from the WAD's bytes, on its own.
      sidedefsSeen = true;
      if (to.size() != from.size()) return where + " changed its length";
      std::set<std::int64_t> fields;
      AddVisitedFields(from, {0, lump.size}, fields);
      if (const auto damage = JudgeChanges(from, to, fields, job, options)) {
        return where + ": " + *damage;
      }
    }
    if (!sidedefsSeen) return "level " + std::to_string(n) + " has no SIDEDEFS";
  }
  if (next != written.size()) return "the output holds lumps of no chosen map";
  return std::nullopt;
}

namespace {

// The floor and ceiling fields of the whole records of each chosen level's
// first SECTORS after its marker, by offset, each with whether it is a
// floor and the special of its sector.
struct FlatField {
  bool floor = false;
  std::uint16_t special = 0;
};

std::map<std::size_t, FlatField> ChosenFlatFields(const std::string& wad,
                                                  const std::string& tail) {
  const std::vector<Entry> entries = DirectoryOf(wad);
  const auto [start, end] = ChosenRange(tail);
  std::map<std::size_t, FlatField> fields;
  if (start == 0 || end == 0) return fields;
  for (int n = start; n <= end; ++n) {
    const std::optional<std::size_t> marker = MarkerOf(entries, n);
    if (!marker) continue;
    for (std::size_t i = *marker + 1; i < entries.size(); ++i) {
      if (IsMarkerName(entries[i].name)) break;
      if (entries[i].name != "SECTORS") continue;
      if (!InsideFile(entries[i], wad)) break;
      const auto first = static_cast<std::size_t>(entries[i].filepos);
      const std::size_t records =
          static_cast<std::size_t>(entries[i].size) / 26;
      for (std::size_t r = 0; r < records; ++r) {
        const std::size_t record = first + 26 * r;
        const auto special = static_cast<std::uint16_t>(
            static_cast<unsigned char>(wad[record + 22]) |
            static_cast<unsigned char>(wad[record + 23]) << 8);
        fields[record + 4] = {true, special};
        fields[record + 12] = {false, special};
      }
      break;
    }
  }
  return fields;
}

// The names of the WAD's flats, as the game compares them.
std::set<std::string> FlatsOf(const std::string& wad) {
  std::set<std::string> flats;
  bool inside = false;
  for (const Entry& entry : DirectoryOf(wad)) {
    const std::string name = UpperCaseAscii(entry.name);
    if (name == "F_START" || name == "FF_START") inside = true;
    if (name == "F_END" || name == "FF_END") inside = false;
    if (inside && entry.size == 4096) flats.insert(name);
  }
  return flats;
}

// What a player reads from a floor, which no draw gives or takes: the sky,
// the pads, and the frames of the engines' animated flats.
bool TellsAPlayer(const std::string& name) {
  static const std::set<std::string> kAnimated = {
      "NUKAGE1", "NUKAGE2", "NUKAGE3", "FWATER1", "FWATER2", "FWATER3",
      "FWATER4", "SWATER1", "SWATER2", "SWATER3", "SWATER4", "LAVA1",
      "LAVA2",   "LAVA3",   "LAVA4",   "BLOOD1",  "BLOOD2",  "BLOOD3",
      "RROCK05", "RROCK06", "RROCK07", "RROCK08", "SLIME01", "SLIME02",
      "SLIME03", "SLIME04", "SLIME05", "SLIME06", "SLIME07", "SLIME08",
      "SLIME09", "SLIME10", "SLIME11", "SLIME12"};
  return name == "F_SKY1" || name.starts_with("GATE") ||
         kAnimated.contains(name);
}

bool Hurts(std::uint16_t special) {
  const unsigned low = special & 31u;
  return low == 4 || low == 5 || low == 7 || low == 11 || low == 16 ||
         (special & 0x60u) != 0 || (special & 0x1000u) != 0;
}

std::string NameAt(const std::string& wad, std::size_t at) {
  std::string name = wad.substr(at, 8);
  name.erase(std::min(name.find('\0'), name.size()));
  return UpperCaseAscii(name);
}

}  // namespace

std::optional<std::string> FindFlatDamage(const std::string& before,
                                          const std::string& withFlats,
                                          const std::string& plain,
                                          const std::string& commandTail) {
  if (withFlats.size() != before.size() || plain.size() != before.size()) {
    return "the file changed its length";
  }
  const std::map<std::size_t, FlatField> fields =
      ChosenFlatFields(before, commandTail);
  const std::set<std::string> flats = FlatsOf(before);
  for (std::size_t at = 0; at < before.size(); ++at) {
    if (withFlats[at] == plain[at]) continue;
    const auto field = fields.upper_bound(at);
    if (field == fields.begin() || at - std::prev(field)->first >= 8) {
      return "byte " + std::to_string(at) +
             " changed outside a flat field, or not as without --flats";
    }
  }
  for (const auto& [at, field] : fields) {
    if (withFlats.compare(at, 8, before, at, 8) == 0) continue;
    const std::string found = NameAt(before, at);
    const std::string written = NameAt(withFlats, at);
    const std::string where = " at " + std::to_string(at);
    if (field.floor && Hurts(field.special)) {
      return "the floor of a sector that hurts changed" + where;
    }
    if (!flats.contains(found) || TellsAPlayer(found)) {
      return "a field that held " + found + " changed" + where;
    }
    if (!flats.contains(written) || TellsAPlayer(written)) {
      return "a field was given " + written + where;
    }
  }
  return std::nullopt;
}

}  // namespace kv::testing
