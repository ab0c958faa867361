// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/draw_rule.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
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

DrawRule DrawRule::Read(const DrawOptions& options, const GameLumps& lumps,
                        GameMode mode) {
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
                         : GameAnimations{},
                     mode);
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
                                      texture.name != list.front().name,
                                      KindOfName(texture.name)});
  }
  return rule;
}

DrawRule DrawRule::OfWholeList(const DrawOptions& options,
                               std::span<const TextureLayout> list,
                               std::span<const TextureLook> looks,
                               const GameAnimations& animations,
                               GameMode mode) {
  const bool everyTexture = options.names == DrawnNames::kEveryTexture;
  std::vector<std::string> names;
  for (const TextureLayout& texture : list) names.push_back(texture.name);
  const std::unordered_set<std::string> tableNames = TableNames();
  const std::vector<bool> first = FirstOfEachName(list);
  DrawRule rule(options);
  std::optional<EveryTextureGroups> groups;
  if (everyTexture) {
    groups = GroupEveryTexture(names, looks, animations, mode);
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
    WallKind kind = KindOfName(names[i]);
    bool lacksItsLook = false;
    if (groups) {
      const TextureRole role = groups->places[i].role;
      takesPart =
          role == TextureRole::kTableName || role == TextureRole::kGrouped;
      drawable = groups->drawable[i];
      kind = groups->kinds[i];
      lacksItsLook = role == TextureRole::kWithoutLook;
    }
    lacksItsLook = lacksItsLook || (options.look == LookRule::kSameLook &&
                                    takesPart && !looks[i].look);
    rule.withoutLook_ += lacksItsLook;
    rule.defined_.try_emplace(
        names[i],
        Defined{
            {list[i].width, list[i].height}, looks[i].look, drawable, kind});
  }
  return rule;
}

DrawRule::Named DrawRule::Find(std::string_view name) const {
  const auto found = defined_.find(std::string(name));
  if (found == defined_.end()) return {nullptr, KindOfName(name)};
  return {&found->second, found->second.kind};
}

bool DrawRule::MayGive(std::string_view slot,
                       std::string_view candidate) const {
  return MayGive(Find(slot), Find(candidate));
}

// A substitute of another size shows wrongly in the original engines (they
// read a texture's columns as 128 pixels high and repeat it at a power of
// two) and moves floors that rise to the shortest lower texture: with
// --same-size each name keeps its width and height.
bool DrawRule::MayGive(const Named& slot, const Named& candidate) const {
  if (!MayBeGiven(candidate)) return false;
  // Mended (wall-kinds): a wall keeps what it tells a player: a grate stays
  // a grate and a solid wall solid, a key's door keeps its key's colour,
  // the way out stays the way out, and where every texture is drawn, fire
  // and water stay as they are. A draw of another kind is rejected as one
  // of a name the list lacks is, so that the draw stays the original's
  // wherever it lands on the slot's own kind; the original drew DOORRED
  // for a blue key's door, and MIDGRATE on solid walls, where the engines
  // show garbage through its holes.
  if (slot.kind != candidate.kind) return false;
  // Without a list, --same-size is refused before anything is drawn.
  return options_.size == SizeRule::kAnySize ||
         (slot.defined != nullptr && candidate.defined != nullptr &&
          slot.defined->size == candidate.defined->size);
}

// Whether a name may be drawn for any slot at all: one the list defines,
// and may be drawn, where a list is known, and with --same-size one whose
// size is known.
bool DrawRule::MayBeGiven(const Named& candidate) const {
  if (knowsList_ &&
      (candidate.defined == nullptr || !candidate.defined->drawable)) {
    return false;
  }
  return options_.size == SizeRule::kAnySize || candidate.defined != nullptr;
}

// What MayGive compares of two names, as one number: their kinds and, with
// --same-size, their sizes. Two names that may be given one another have
// the same key, and a name of the key of a slot may be given to it where
// MayBeGiven allows it.
std::uint64_t DrawRule::ClassKeyOf(const Named& name) const {
  std::uint64_t key = static_cast<std::uint64_t>(name.kind.surface) << 40 |
                      static_cast<std::uint64_t>(name.kind.cue) << 32;
  if (options_.size == SizeRule::kSameSize) {
    key |= std::uint64_t{static_cast<std::uint16_t>(name.defined->size.width)}
               << 16 |
           static_cast<std::uint16_t>(name.defined->size.height);
  }
  return key;
}

GroupChoices DrawRule::ChoicesIn(std::span<const std::string> members) const {
  const std::size_t count = members.size();
  std::vector<Named> named;
  named.reserve(count);
  // The place of the first member of each member's name, which stands for
  // the name.
  // Found by sorting the places by name, each name's in the order of the
  // group: a group of every texture of a megawad holds tens of thousands,
  // which a table of names would hold in as many nodes.
  std::vector<std::size_t> nameOf(count);
  std::vector<std::uint32_t> byName(count);
  for (std::size_t place = 0; place < count; ++place) {
    named.push_back(Find(members[place]));
    byName[place] = static_cast<std::uint32_t>(place);
  }
  std::stable_sort(byName.begin(), byName.end(),
                   [members](std::uint32_t one, std::uint32_t other) {
                     return members[one] < members[other];
                   });
  for (std::size_t i = 0; i < count; ++i) {
    const bool sameAsBefore =
        i > 0 && members[byName[i]] == members[byName[i - 1]];
    nameOf[byName[i]] = sameAsBefore ? nameOf[byName[i - 1]] : byName[i];
  }
  GroupChoices choices(count);
  std::unordered_map<std::uint64_t, std::uint32_t> classes;
  // How many members each class gives, by class.
  std::vector<std::size_t> given(1);
  for (std::size_t place = 0; place < count; ++place) {
    const Named& name = named[place];
    // With --same-size a name the list lacks has no size to match: it may
    // be given nothing, as MayGive gives it nothing.
    if (options_.size == SizeRule::kSameSize && name.defined == nullptr) {
      continue;
    }
    const auto [found, added] = classes.try_emplace(
        ClassKeyOf(name), static_cast<std::uint32_t>(classes.size() + 1));
    if (added) given.push_back(0);
    choices.wanted_[place] = found->second;
    if (MayBeGiven(name)) {
      choices.given_[place] = found->second;
      ++given[found->second];
    }
  }
  for (std::size_t place = 0; place < count; ++place) {
    choices.hasChoice_[place] = given[choices.wanted_[place]] > 0;
  }
  if (options_.look == LookRule::kSameLook) {
    ChooseLookAlikes(named, nameOf, choices);
  }
  return choices;
}

// Each name counts once among the nearest, however often the group holds
// it; a name that it holds twice is still drawn twice as often. A slot
// whose kind no other name of its group shares in a look is drawn its own
// name, so that with --same-size a key's door whose colour has no other
// door of its size keeps it, as it would without --same-look.
void DrawRule::ChooseLookAlikes(std::span<const Named> named,
                                std::span<const std::size_t> nameOf,
                                GroupChoices& choices) const {
  const std::size_t count = named.size();
  // Each class's names that may be given, each by the place of its first
  // member, in the order of the group, with their looks; and where each
  // name stands among its class's.
  struct ClassNames {
    std::vector<std::uint32_t> names;
    std::vector<std::optional<Look>> looks;
    std::optional<NearestLookIndex> index;
  };
  std::unordered_map<std::uint32_t, ClassNames> byClass;
  std::vector<std::uint32_t> placeInClass(count,
                                          static_cast<std::uint32_t>(count));
  // The places of each name's members in order, from the place of its
  // first, each giving the next; count after the last.
  std::vector<std::uint32_t> nextOfName(count,
                                        static_cast<std::uint32_t>(count));
  {
    std::vector<std::uint32_t> lastOfName(count);
    for (std::size_t place = 0; place < count; ++place) {
      const auto member = static_cast<std::uint32_t>(place);
      if (nameOf[place] != place)
        nextOfName[lastOfName[nameOf[place]]] = member;
      lastOfName[nameOf[place]] = member;
    }
  }
  for (std::size_t place = 0; place < count; ++place) {
    const std::uint32_t given = choices.given_[place];
    if (given == 0 || nameOf[place] != place) continue;
    ClassNames& names = byClass[given];
    placeInClass[place] = static_cast<std::uint32_t>(names.names.size());
    names.names.push_back(static_cast<std::uint32_t>(place));
    names.looks.push_back(named[place].defined ? named[place].defined->look
                                               : std::nullopt);
  }
  // The index holds the looks it needs; a megawad's would be held twice.
  for (auto& [given, names] : byClass) {
    names.index.emplace(names.looks);
    std::vector<std::optional<Look>>().swap(names.looks);
  }
  std::vector<std::size_t> alike;
  for (std::size_t place = 0; place < count; ++place) {
    alike.clear();
    const Defined* own = named[place].defined;
    const auto found = byClass.find(choices.wanted_[place]);
    if (own != nullptr && own->look && found != byClass.end()) {
      const ClassNames& names = found->second;
      for (const std::size_t n :
           names.index->Nearest(*own->look, placeInClass[nameOf[place]])) {
        alike.push_back(names.names[n]);
      }
      if (alike.empty()) alike.push_back(nameOf[place]);
      std::sort(alike.begin(), alike.end());
    }
    std::vector<std::uint32_t>& lookAlikes = choices.lookAlikes_;
    const std::size_t begin = lookAlikes.size();
    for (const std::size_t name : alike) {
      // A name that may not be given, the slot's own, gives none.
      if (choices.given_[name] == 0) continue;
      for (std::size_t member = name; member < count;
           member = nextOfName[member]) {
        lookAlikes.push_back(static_cast<std::uint32_t>(member));
      }
    }
    std::sort(lookAlikes.begin() + static_cast<std::ptrdiff_t>(begin),
              lookAlikes.end());
    choices.lookAlikeEnds_.push_back(
        static_cast<std::uint32_t>(lookAlikes.size()));
    choices.hasChoice_[place] = lookAlikes.size() > begin;
  }
}

}  // namespace kv
