// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_CLI_KEPT_GROUPS_H_
#define KVELLAN6_CLI_KEPT_GROUPS_H_

#include <string>
#include <string_view>

#include "flats/flat_list.h"
#include "textures/texture_list.h"

namespace kv {

// The groups whose fields stay as they are: of the walls' ten, and of the
// flats' six, which --keep numbers after them, 11 to 16.
struct KeptGroups {
  TextureGroupSet walls;
  FlatGroupSet flats;

  bool any() const { return walls.any() || flats.any(); }
  KeptGroups& operator|=(const KeptGroups& more) {
    walls |= more.walls;
    flats |= more.flats;
    return *this;
  }
  bool operator==(const KeptGroups&) const = default;
};

// The groups that a --keep LIST names: items joined by commas, each a
// group's short name (TextureGroup::name: "key-doors", FlatGroup::name:
// "light-flats") in either case, or its number, 1 to 16. Throws UsageFault
// for an empty item or one that names no group, naming it and every group.
KeptGroups ReadKeptGroups(std::string_view list);

// The set as --keep takes it, by name in the groups' order, the walls'
// first: "key-doors,lights,light-flats".
std::string KeptGroupsText(const KeptGroups& groups);

}  // namespace kv

#endif  // KVELLAN6_CLI_KEPT_GROUPS_H_
