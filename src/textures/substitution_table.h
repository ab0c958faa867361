// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTURES_SUBSTITUTION_TABLE_H_
#define KVELLAN6_TEXTURES_SUBSTITUTION_TABLE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "looks/look.h"
#include "textures/clock.h"
#include "textures/displaced_name_hash.h"
#include "textures/name_hash.h"
#include "textures/random_source.h"
#include "textures/texture_list.h"
#include "textures/walk_lookup.h"
#include "wad/texture_definitions.h"

namespace kv {

// Tells whether a texture name, an 8-byte text filled with NUL characters,
// may be drawn as a substitute: the texture list that counts defines it, and
// it is not the list's first texture, which the engines never draw. An
// empty filter means that no list is known, so every table name may be
// drawn.
using TextureFilter = std::function<bool(std::string_view name)>;

// The width and height that the texture list that counts gives the texture
// of a name; nothing where it defines none.
using TextureSizeOf =
    std::function<std::optional<TextureSize>(std::string_view name)>;

// The look of the texture of a name; nothing where the list defines none or
// it could not be composed.
using TextureLookOf = std::function<std::optional<Look>(std::string_view name)>;

// A texture that takes part in the draw beside the table's names: its name
// as the WAD stores it (8 bytes, filled with NULs), no name of the table,
// and the group it joins, an index into textureGroups.
struct JoiningName {
  std::string name;
  std::size_t group = 0;
  bool operator==(const JoiningName&) const = default;
};

// The texture names of the table, and of the textures that join its groups,
// and for each slot the substitute drawn for the level being rewritten.
// Slots 0 to 211 hold the table's names; the joining names follow, in the
// order given.
class SubstitutionTable {
 public:
  // sourceNames as LoadTextureNames gives them. The table draws from
  // randomSource, re-seeding it from clock before every slot; both must
  // outlive the table. The slots of the kept groups, the joining names of
  // those groups with them, are drawn as every other, so that the draws
  // stay those of a run that keeps none, but the walk is given no
  // substitute for them. Throws Fault for a name that is not 8 bytes long
  // or a group that is none of the ten.
  SubstitutionTable(const TextureNames& sourceNames, RandomSource& randomSource,
                    Clock& clock, const TextureGroupSet& kept = {},
                    std::span<const JoiningName> joining = {});

  // Asks the filters about every slot, once: their answers hold for every
  // later BuildSubstitutionTable, since they are the same for every level of
  // a run. Names that the filter rejects are never drawn. Given sizeOf, a
  // slot is given only a name of the size of its own, and a slot whose name
  // has no size none. Given lookOf, a slot is given only one of the
  // kSameLookChoices names of its group, other than its own, nearest its
  // own in look among those it may be given, and a slot whose name has no
  // look none. Until it is called, every name may be drawn anywhere.
  void MarkDrawableNames(const TextureFilter& isDrawable,
                         const TextureSizeOf& sizeOf = nullptr,
                         const TextureLookOf& lookOf = nullptr);

  // Draws a fresh substitute for every slot of the ten groups, among the
  // names marked drawable. A slot for which its group holds no name it may
  // be given gets no substitute.
  void BuildSubstitutionTable();

  // Draws the substitutes of the slots of textureGroups[group], first its
  // range of the table's slots and then the names that joined it, among
  // the names of that group.
  void ShuffleGroup(std::size_t group);

  // The first slot whose name is exactly field, byte for byte, if any. The
  // first is the one that counts, because the walk writes the substitute of
  // the first slot of a repeated name. A scan in slot order, as the original
  // looked every field up; the walk asks its WalkLookup.
  std::optional<int> FindFirstSlot(std::string_view field) const;

  // Calls walk with the lookup the walk asks for every field it looks up,
  // a WalkLookup of the hash the table's names were spread with, and gives
  // what walk gives. The lookup holds until the next draw.
  template <typename Walk>
  decltype(auto) WithWalkLookup(Walk&& walk) const {
    return std::visit(
        [&](const auto& hash) {
          return walk(WalkLookup(hash, walkBuckets_.data()));
        },
        hash_);
  }

  // What the walk's lookup gives for the 8 bytes at field.
  FieldSubstitute FindSubstitute(const std::uint8_t* field) const;

  // Slot by slot, the table's names and then the joining ones.
  const std::vector<std::string>& sourceNames() const { return sourceNames_; }

  // The empty text for a slot without a substitute ("SLADSKUL"'s, and
  // slots that have not been drawn).
  const std::vector<std::string>& substituteNames() const {
    return substituteNames_;
  }

 private:
  // A group's members are its slots, by their place in the draw: place p
  // stands for the draw's number textureGroups[group].first + p.
  bool MayGive(std::size_t group, std::size_t place, int substitute) const;
  void FindLookAlikes(const TextureLookOf& lookOf);
  void FindChoices();
  int DrawSlot(std::size_t group, std::size_t place);
  void ShowToWalk(int slot);

  std::vector<std::string> sourceNames_;
  std::vector<std::string> substituteNames_;
  std::array<std::vector<int>, textureGroups.size()> members_;
  // Each slot's first slot of the same name, which stands for the name.
  std::vector<int> nameOf_;
  std::vector<bool> drawable_;
  // Each slot's name's size, for a draw that keeps it.
  bool sameSize_ = false;
  std::vector<std::optional<TextureSize>> sizes_;
  // For a draw that keeps the look, for each member of each group, by
  // place, the names it may be given.
  bool sameLook_ = false;
  std::array<std::vector<std::vector<int>>, textureGroups.size()> lookAlikes_;
  // For each member of each group, by place, the places of the names it may
  // be given, and whether there is any.
  std::array<std::vector<std::vector<bool>>, textureGroups.size()> mayGive_;
  std::array<std::vector<bool>, textureGroups.size()> hasChoice_;
  std::variant<NameHash, DisplacedNameHash> hash_;
  std::vector<WalkBucket> walkBuckets_;
  // Whether no earlier slot holds the slot's name.
  std::vector<bool> firstOfItsName_;
  // Whether the walk leaves the slot's name as it is.
  std::vector<bool> kept_;
  RandomSource& randomSource_;
  Clock& clock_;
};

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_SUBSTITUTION_TABLE_H_
