// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_CLI_KEPT_GROUPS_H_
#define KVELLAN6_CLI_KEPT_GROUPS_H_

#include <string>
#include <string_view>

#include "textures/texture_list.h"

namespace kv {

// The groups that a --keep LIST names: items joined by commas, each a
// group's short name (TextureGroup::name: "key-doors") in either case, or
// its number, 1 to 10. Throws UsageFault for an empty item or one that names
// no group, naming it and every group.
TextureGroupSet ReadKeptGroups(std::string_view list);

// The set as --keep takes it, by name in the groups' order:
// "key-doors,lights".
std::string KeptGroupsText(const TextureGroupSet& groups);

}  // namespace kv

#endif  // KVELLAN6_CLI_KEPT_GROUPS_H_
