// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/draw_rule.h"

#include <optional>
#include <unordered_set>

#include "base/fault.h"
#include "looks/nearest_looks.h"
#include "textures/every_texture_groups.h"
#include "textures/texture_list.h"
#include "wad/lump_name.h"

namespace kv {
namespace {

std::unordered_set<std::string> TableNames() {
  std::unordered_set<std::string> names;
  for (std::string_view name : textureList) names.insert(TextureNameOf(name));
  return names;
}

// Whether each texture is the first of its name, the one the game finds.
std::vector<bool> FirstOfEachName(std::span<const TextureLayout> list) {
  std::unordered_set<std::string> seen;
  std::vector<bool> first;
  for (const TextureLayout& texture : list) {
    first.push_back(seen.insert(texture.name).second);
  }
  return first;
}

bool ReadsLooks(const DrawOptions& options) {
  return options.names == DrawnNames::kEveryTexture ||
         options.look == LookRule::kSameLook;
}

// Texture 0 and the first definition of each table name: all that a draw of
// the table's names asks, in memory that stays small whatever the list
// claims.
std::optional<std::vector<TextureLayout>> ReadTableNames(
    const GameLumps& lumps) {
  const std::unordered_set<std::string> tableNames = TableNames();
  std::unordered_set<std::string> taken;
  std::vector<TextureLayout> list;
  const bool found = ForEachTexture(
      lumps, TextureParts::kNameAndSize, [&](TextureLayout&& texture) {
        if (list.empty() || (tableNames.contains(texture.name) &&
                             taken.insert(texture.name).second)) {
          list.push_back(std::move(texture));
        }
      });
  if (!found) return std::nullopt;
  return list;
}

}  // namespace

DrawRule DrawRule::Read(const DrawOptions& options, const GameLumps& lumps) {
  if (!ReadsLooks(options)) {
    const std::optional<std::vector<TextureLayout>> list =
        ReadTableNames(lumps);
    if (list) return OfTableNames(options, *list);
    if (options.size == SizeRule::kSameSize) {
      throw UserFault("SAME SIZE NEEDS A TEXTURE1 OR AN IWAD");
    }
    return DrawRule();
  }
  const std::optional<std::vector<TextureLayout>> list =
      ReadTextureLayouts(lumps);
  if (!list) {
    throw UserFault(options.names == DrawnNames::kEveryTexture
                        ? "EVERY TEXTURE NEEDS A TEXTURE1 OR AN IWAD"
                        : "SAME LOOK NEEDS A TEXTURE1 OR AN IWAD");
  }
  // Without a palette or the patches' names no texture has a look, and the
  // run would draw nothing by them: a map WAD's own textures need the game
  // they are played over.
  const std::string lookLumps[] = {"PLAYPAL", "PNAMES"};
  for (const std::optional<GameLump>& lump : lumps.FindEach(lookLumps)) {
    if (!lump) throw UserFault("LOOKS NEED A PLAYPAL AND PNAMES OR AN IWAD");
  }
  const std::vector<TextureLook> looks = ReadTextureLooks(lumps, *list);
  return OfWholeList(options, *list, looks,
                     options.names == DrawnNames::kEveryTexture
                         ? ReadGameAnimations(lumps)
                         : GameAnimations{});
}

// Mended (defined-names): the table holds DOOM's names, and a DOOM II game
// lacks some of them; its engine stops a level at a texture it does not
// define, so only names the texture list that counts defines are drawn
// (the original drew them all).
// Mended (no-texture-zero): nor is the list's first texture drawn: the
// engines take texture number 0 for "no texture" and leave a wall given it
// undrawn, so the original's draws of AASTINKY into DOOM's levels showed
// the hall of mirrors.
DrawRule DrawRule::OfTableNames(const DrawOptions& options,
                                std::span<const TextureLayout> list) {
  const std::unordered_set<std::string> tableNames = TableNames();
  DrawRule rule(options);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const TextureLayout& texture = list[i];
    if (!tableNames.contains(texture.name)) continue;
    rule.defined_.try_emplace(texture.name,
                              Defined{{texture.width, texture.height},
                                      std::nullopt,
                                      texture.name != list.front().name});
  }
  return rule;
}

DrawRule DrawRule::OfWholeList(const DrawOptions& options,
                               std::span<const TextureLayout> list,
                               std::span<const TextureLook> looks,
                               const GameAnimations& animations) {
  const bool everyTexture = options.names == DrawnNames::kEveryTexture;
  std::vector<std::string> names;
  for (const TextureLayout& texture : list) names.push_back(texture.name);
  const std::unordered_set<std::string> tableNames = TableNames();
  const std::vector<bool> first = FirstOfEachName(list);
  DrawRule rule(options);
  std::optional<EveryTextureGroups> groups;
  if (everyTexture) {
    groups = GroupEveryTexture(names, looks, animations);
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (groups->places[i].role == TextureRole::kGrouped) {
        rule.joining_.push_back({names[i], groups->places[i].group});
      }
    }
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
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
    lacksItsLook = lacksItsLook || (options.look == LookRule::kSameLook &&
                                    takesPart && !looks[i].look);
    rule.withoutLook_ += lacksItsLook;
    rule.defined_.try_emplace(
        names[i],
        Defined{{list[i].width, list[i].height}, looks[i].look, drawable});
  }
  return rule;
}

const DrawRule::Defined* DrawRule::Find(std::string_view name) const {
  const auto found = defined_.find(std::string(name));
  return found == defined_.end() ? nullptr : &found->second;
}

bool DrawRule::MayGive(std::string_view slot,
                       std::string_view candidate) const {
  return MayGive(Find(slot), Find(candidate));
}

// A substitute of another size shows wrongly in the original engines (they
// read a texture's columns as 128 pixels high and repeat it at a power of
// two) and moves floors that rise to the shortest lower texture: with
// --same-size each name keeps its width and height.
bool DrawRule::MayGive(const Defined* slot, const Defined* candidate) const {
  if (knowsList_ && (candidate == nullptr || !candidate->drawable)) {
    return false;
  }
  // Without a list, --same-size is refused before anything is drawn.
  return options_.size == SizeRule::kAnySize ||
         (slot != nullptr && candidate != nullptr &&
          slot->size == candidate->size);
}

std::vector<std::vector<bool>> DrawRule::CandidatesIn(
    std::span<const std::string> members) const {
  std::vector<const Defined*> defined;
  // The place of the first member of each member's name, which stands for
  // the name.
  std::vector<std::size_t> nameOf;
  std::unordered_map<std::string_view, std::size_t> firstPlace;
  for (std::size_t place = 0; place < members.size(); ++place) {
    defined.push_back(Find(members[place]));
    nameOf.push_back(
        firstPlace.try_emplace(members[place], place).first->second);
  }
  std::vector<std::vector<bool>> candidates(members.size());
  for (std::size_t place = 0; place < members.size(); ++place) {
    std::vector<bool> may(members.size());
    for (std::size_t other = 0; other < members.size(); ++other) {
      may[other] = MayGive(defined[place], defined[other]);
    }
    candidates[place] = options_.look == LookRule::kSameLook
                            ? NearestAmong(place, defined, nameOf, may)
                            : std::move(may);
  }
  return candidates;
}

// Each name counts once among the nearest, however often the group holds
// it; a name that it holds twice is still drawn twice as often.
std::vector<bool> DrawRule::NearestAmong(
    std::size_t place, std::span<const Defined* const> defined,
    std::span<const std::size_t> nameOf, const std::vector<bool>& may) const {
  const std::size_t count = defined.size();
  const Defined* own = defined[place];
  std::vector<bool> nearest(count);
  if (own == nullptr || !own->look) return nearest;
  std::vector<std::size_t> names;
  std::vector<std::optional<Look>> looks;
  std::vector<bool> taken(count);
  for (std::size_t other = 0; other < count; ++other) {
    const std::size_t name = nameOf[other];
    if (!may[other] || name == nameOf[place] || taken[name]) continue;
    taken[name] = true;
    names.push_back(name);
    looks.push_back(defined[other] ? defined[other]->look : std::nullopt);
  }
  std::vector<bool> alike(count);
  for (const std::size_t n : NearestLooks(*own->look, looks)) {
    alike[names[n]] = true;
  }
  for (std::size_t other = 0; other < count; ++other) {
    nearest[other] = may[other] && alike[nameOf[other]];
  }
  return nearest;
}

}  // namespace kv
