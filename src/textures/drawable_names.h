// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTURES_DRAWABLE_NAMES_H_
#define KVELLAN6_TEXTURES_DRAWABLE_NAMES_H_

#include <optional>

#include "textures/substitution_table.h"
#include "textures/texture_list.h"
#include "wad/texture_definitions.h"

namespace kv {

// What may be drawn into a WAD shown with the texture list that counts:
// the table's names that the list defines, never its first texture. No
// list, no filter: every table name may be drawn. The filter keeps its own
// copy of what it needs.
TextureFilter OnlyDrawableNames(const std::optional<TextureDefinitions>& list,
                                const TextureNames& tableNames);

// With --same-size (sameSize), the sizes the list gives the names; nothing
// without it, or without a list. It keeps its own copy of them.
TextureSizeOf SizesIn(const std::optional<TextureDefinitions>& list,
                      bool sameSize);

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_DRAWABLE_NAMES_H_
