// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_ROUTES_CHANGE_TALLY_H_
#define KVELLAN6_ROUTES_CHANGE_TALLY_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "wad/sidedef_record.h"

namespace kv {

// A texture name's 8 bytes, as a field holds them.
using NameBytes = std::array<std::uint8_t, kTextureNameWidth>;

// A name that the walk of one level turned into another, and in how many
// fields: texture fields of SIDEDEFS, or flat fields of SECTORS.
struct NameChange {
  NameBytes found;
  NameBytes substitute;
  std::uint64_t fields = 0;
};

// What the walks of one level changed: the level's marker as the WAD names
// it, how many texture fields and how many flat fields, and, where the
// names were counted, every name that changed of each, ordered by the bytes
// of the name found, then by those of its substitute.
struct LevelChanges {
  std::string level;
  std::vector<NameChange> changes;
  std::vector<NameChange> flatChanges = {};
  std::uint64_t fieldsChanged = 0;
  std::uint64_t flatFieldsChanged = 0;
};

// What the walks changed, for the levels whose maps the route finished, in
// the order they were walked.
struct ChangeTally {
  std::vector<LevelChanges> levels;
  std::uint64_t fieldsChanged = 0;
  std::uint64_t flatFieldsChanged = 0;
  // The level whose map the route has begun and not yet finished, with the
  // fields of it that the route has taken so far: all that a fault that
  // stops the run there leaves changed of it. Without its names.
  std::optional<LevelChanges> unfinished;
};

}  // namespace kv

#endif  // KVELLAN6_ROUTES_CHANGE_TALLY_H_
