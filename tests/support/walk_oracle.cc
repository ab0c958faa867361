#include "support/walk_oracle.h"

#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "platform/file_channel.h"
#include "run/command_line.h"
#include "support/memory_file_system.h"
#include "textures/texture_list.h"
#include "wad/level_lookup.h"
#include "wad/texture_definitions.h"
#include "wad/wad_directory.h"

namespace kv::testing {
namespace {

constexpr std::int64_t kRecordSize = 30;

// What the run would rewrite: the levels, or none if it would stop first,
// and the names the WAD defines, if it lists them.
struct Job {
  std::vector<LevelLump> levels;
  std::optional<std::set<std::string>> defined;
};

Job ChosenJob(const std::string& wad, const std::string& commandTail) {
  try {
    const CommandLine commandLine = ParseCommandLine(commandTail);
    ValidateLevels(commandLine);
    MemoryFileSystem files;
    files.Add("W", wad);
    FileChannel channel(files);
    channel.OpenForByteAccess("W");
    const WadDirectory directory =
        ScanDirectory(channel, static_cast<std::int64_t>(wad.size()) + 1);
    Job job;
    job.levels = FindChosenLevels(directory, PlayOrder(commandLine.start),
                                  PlayOrder(commandLine.end));
    job.defined = ReadDefinedTextures(channel, directory);
    channel.Close();
    return job;
  } catch (const std::exception&) {
    return {};
  }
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
  const std::int64_t wholeEnd =
      lump.offset + lump.lumpSize / kRecordSize * kRecordSize;
  auto visit = [&](std::int64_t field) {
    if (field + 8 <= wholeEnd) fields.insert(field);
  };
  const std::int64_t end = lump.offset + lump.lumpSize;
  for (std::int64_t at = lump.offset + 4; at < end;) {
    const bool upper = FirstCharacter(wad, at) != '-';
    const bool lower = FirstCharacter(wad, at + 8) != '-';
    if (upper) visit(at);
    if (lower) visit(at + 8);
    if (upper || lower) {
      at += 16 + 44;
    } else {
      visit(at + 16);
      at += 24 + 6;
    }
  }
}

std::optional<int> FirstSlotOf(std::string_view field) {
  for (int slot = 1; slot <= 212; ++slot) {
    std::string name(textureList[slot - 1]);
    name.resize(8, '\0');
    if (name == field) return slot;
  }
  return std::nullopt;
}

// A name may turn into a name of its slot's group, and, where two levels
// share side definitions, on into group 10 through slot 144, which groups 9
// and 10 share.
bool MaySubstitute(int slot, std::string_view substitute) {
  const std::optional<int> to = FirstSlotOf(substitute);
  if (!to) return false;
  for (const TextureGroup& group : textureGroups) {
    if (slot < group.first || slot > group.last) continue;
    if (*to >= group.first && *to <= group.last) return true;
    if (group.last == 144 && *to >= 144 && *to <= 211) return true;
  }
  return false;
}

bool OverlapsAnother(const std::set<std::int64_t>& fields, std::int64_t start) {
  const auto next = fields.upper_bound(start);
  const auto self = fields.find(start);
  return (next != fields.end() && *next < start + 8) ||
         (self != fields.begin() && *std::prev(self) + 8 > start);
}

}  // namespace

std::optional<std::string> FindDamage(const std::string& before,
                                      const std::string& after,
                                      const std::string& commandTail) {
  if (before.size() != after.size()) return "the file changed its length";
  const Job job = ChosenJob(before, commandTail);
  std::set<std::int64_t> fields;
  for (const LevelLump& lump : job.levels) {
    AddVisitedFields(before, lump, fields);
  }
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
        named = named || FirstSlotOf(std::string_view(after.data() + field, 8));
      }
      if (!named) {
        return "byte " + std::to_string(at) + " lies in no named field";
      }
      continue;
    }
    const std::string_view from(before.data() + start, 8);
    const std::string_view to(after.data() + start, 8);
    const std::optional<int> slot = FirstSlotOf(from);
    if (!slot) {
      return "field at " + std::to_string(start) + " held no table name";
    }
    if (!MaySubstitute(*slot, to)) {
      return "field at " + std::to_string(start) + " turned " +
             std::string(from) + " into " + std::string(to);
    }
    if (job.defined && !job.defined->contains(std::string(to))) {
      return "field at " + std::to_string(start) + " got " + std::string(to) +
             ", which the WAD does not define";
    }
    at = start + 7;
  }
  return std::nullopt;
}

}  // namespace kv::testing
