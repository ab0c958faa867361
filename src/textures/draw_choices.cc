// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/draw_choices.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "textures/every_texture_groups.h"
#include "textures/texture_list.h"
#include "wad/lump_name.h"

namespace kv {
namespace {

// What the draw asks of a name, from its first definition.
struct Defined {
  TextureSize size;
  // Empty where the texture has no look.
  std::optional<Look> look;
  bool drawable = false;
};
using DefinedNames = std::unordered_map<std::string, Defined>;

// Whether each texture is the first of its name, the one the game finds.
std::vector<bool> FirstOfEachName(std::span<const std::string> names) {
  std::unordered_set<std::string> seen;
  std::vector<bool> first;
  for (const std::string& name : names) {
    // insert reports true only for a name not seen before, so the result has one entry per
    // texture, in list order.
    first.push_back(seen.insert(name).second);
  }
  return first;
}

}  // namespace

DrawChoices ChooseByLooks(std::span<const TextureLayout> list,
                          std::span<const TextureLook> looks,
                          const GameAnimations& animations,
                          const LookChoice& choice) {
  // names, looks, first and the groups' places are all read with the list's index, so looks needs
  // an entry for each texture.
  std::vector<std::string> names;
  for (const TextureLayout& texture : list) names.push_back(texture.name);
  std::unordered_set<std::string> tableNames;
  for (std::string_view name : textureList) {
    tableNames.insert(TextureNameOf(name));
  }
  const std::vector<bool> first = FirstOfEachName(names);
  DrawChoices choices;
  // Stays empty unless every texture is asked for; the loop below uses that to choose between its
  // two rules.
  std::optional<EveryTextureGroups> groups;
  if (choice.everyTexture) {
    groups = GroupEveryTexture(names, looks, animations);
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (groups->places[i].role == TextureRole::kGrouped) {
        choices.joining.push_back(
            {names[i], static_cast<std::size_t>(groups->places[i].group)});
      }
    }
  }
  // Shared, because the functions returned in choices read the map after this call has ended.
  auto defined = std::make_shared<DefinedNames>();
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Skipping later definitions lets the first one settle size and look, and counts each name at
    // most once in withoutLook.
    if (!first[i]) continue;
    // Without every texture only the table's names take part, and all of
    // them but texture 0 may be drawn.
    bool takesPart = tableNames.contains(names[i]);
    bool drawable = takesPart && i != 0;
    bool lacksItsLook = false;
    if (groups) {
      const TextureRole role = groups->places[i].role;
      takesPart =
          role == TextureRole::kTableName || role == TextureRole::kGrouped;
      drawable = groups->drawable[i];
      lacksItsLook = role == TextureRole::kWithoutLook;
    }
    // Where looks must match, a texture that takes part without one is counted too. The or keeps a
    // texture that meets both conditions from counting twice.
    lacksItsLook =
        lacksItsLook || (choice.sameLook && takesPart && !looks[i].look);
    choices.withoutLook += lacksItsLook;
    // Names that cannot be drawn are entered as well, so that their size and look can still be
    // asked for.
    defined->try_emplace(
        names[i],
        Defined{{list[i].width, list[i].height}, looks[i].look, drawable});
  }
  // The captured pointer keeps the map alive, and nothing changes the map from here on, so the
  // returned address stays valid as long as a copy of find exists.
  const auto find = [defined](std::string_view name) -> const Defined* {
    const auto found = defined->find(std::string(name));
    return found == defined->end() ? nullptr : &found->second;
  };
  choices.isDrawable = [find](std::string_view name) {
    const Defined* found = find(name);
    // A name that is not in the list is simply not drawable.
    return found != nullptr && found->drawable;
  };
  // sizeOf, and lookOf below, are assigned only when their match is asked for and otherwise keep
  // their default value.
  if (choice.sameSize) {
    choices.sizeOf =
        [find](std::string_view name) -> std::optional<TextureSize> {
      const Defined* found = find(name);
      if (found == nullptr) return std::nullopt;
      return found->size;
    };
  }
  if (choice.sameLook) {
    choices.lookOf = [find](std::string_view name) -> std::optional<Look> {
      const Defined* found = find(name);
      if (found == nullptr) return std::nullopt;
      // An unknown name and a known one without a look both give an empty result.
      return found->look;
    };
  }
  return choices;
}

}  // namespace kv
