// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTURES_DRAW_RULE_H_
#define KVELLAN6_TEXTURES_DRAW_RULE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/animation_lumps.h"
#include "game/game_lumps.h"
#include "game/game_mode.h"
#include "game/texture_layouts.h"
#include "looks/look.h"
#include "looks/texture_looks.h"
#include "textures/group_choices.h"
#include "textures/texture_list.h"
#include "textures/wall_kind.h"

namespace kv {

// What the options ask of the draw, as values the rule alone reads.
enum class DrawnNames { kTableNames, kEveryTexture };
enum class SizeRule { kAnySize, kSameSize };
enum class LookRule { kAnyLook, kSameLook };

struct DrawOptions {
  // Which textures take part: the table's names, or every texture of the
  // list, each in the group of what it does in the game.
  DrawnNames names = DrawnNames::kTableNames;
  // Whether a name is replaced only by one of its width and height.
  SizeRule size = SizeRule::kAnySize;
  // Whether a name is replaced only by one of the names of its group that
  // look most like it.
  LookRule look = LookRule::kAnyLook;
};

// A texture that takes part in the draw beside the table's names: its name
// as the WAD stores it (8 bytes, filled with NULs), no name of the table,
// and the group it joins.
struct JoiningName {
  std::string name;
  TextureGroupId group = TextureGroupId::kSwitches;
  bool operator==(const JoiningName&) const = default;
};

// Everything that decides whether a slot may be given a name, built once a
// run from the options and the game: what a wall tells a player (its kind),
// the texture list that counts (which names it defines, never its texture
// 0), --same-size, --same-look's nearest and --every-texture's joined
// names. Names are 8 bytes, filled with NULs, as the WAD stores them.
class DrawRule {
 public:
  // Reads what the options need of the game whose lumps are given (the
  // texture list that counts, and for --every-texture or --same-look every
  // texture's look, and the switches and animations), once; mode is the
  // game's, which decides the switches that turn. Throws the list's and
  // the looks' damage ("WAD FILE IS DAMAGED", "IWAD FILE IS DAMAGED"), and
  // where the options need what the game lacks, "SAME SIZE NEEDS A
  // TEXTURE1 OR AN IWAD", "EVERY TEXTURE NEEDS A TEXTURE1 OR AN IWAD",
  // "SAME LOOK NEEDS A TEXTURE1 OR AN IWAD" or "LOOKS NEED A PLAYPAL AND
  // PNAMES OR AN IWAD".
  static DrawRule Read(const DrawOptions& options, const GameLumps& lumps,
                       GameMode mode);

  // No texture list is known: every name may be drawn in place of any of
  // its kind.
  DrawRule() = default;

  // The table's names as the list, by texture number, defines them: only
  // names it defines are drawn, never its texture 0, and with --same-size a
  // name has the size of its first definition; each is of the kind its
  // name tells (KindOfName). The list need hold only texture 0 and the
  // table's names.
  static DrawRule OfTableNames(const DrawOptions& options,
                               std::span<const TextureLayout> list);

  // The list whole, by texture number, with each texture's look: with
  // --every-texture every texture joins the group of what it does in the
  // game and is of the kind its composed texture, its animation and its
  // name tell (GroupEveryTexture, for the game's mode), and with
  // --same-look each draws among its look-alikes.
  static DrawRule OfWholeList(const DrawOptions& options,
                              std::span<const TextureLayout> list,
                              std::span<const TextureLook> looks,
                              const GameAnimations& animations, GameMode mode);

  // Whether a slot whose name is slot may be given candidate: both are of
  // one kind, the list defines candidate and it is not texture 0 (nor, with
  // --every-texture, a texture that stays), and with --same-size both have
  // one size. It holds for every level of a run.
  bool MayGive(std::string_view slot, std::string_view candidate) const;

  // For each member of a group, by place, which members it may be given:
  // those MayGive allows, and with --same-look only the kSameLookChoices
  // names nearest its own in look among them, not its own unless no other
  // has a look, and none where its own has no look. A name the group holds
  // twice counts once among the nearest. Worked out for the whole group at
  // once: each member's class is read once, and the nearest looks are
  // found without measuring every pair.
  GroupChoices ChoicesIn(std::span<const std::string> members) const;

  // The textures that join the table's groups, in the list's order.
  const std::vector<JoiningName>& joining() const { return joining_; }

  // Whether a texture list is known.
  bool knowsList() const { return knowsList_; }

  // How many textures of the list, each name once, that would take part in
  // the draw are left as they are for want of a look (a patch missing or
  // damaged), for a note.
  std::size_t withoutLook() const { return withoutLook_; }

 private:
  // What the draw asks of a name, from its first definition.
  struct Defined {
    TextureSize size;
    std::optional<Look> look;
    bool drawable = false;
    WallKind kind;
  };

  // A name as the rule sees it: its definition, nothing for a name the list
  // does not define, and its kind, which such a name has by its name.
  struct Named {
    const Defined* defined = nullptr;
    WallKind kind;
  };

  explicit DrawRule(const DrawOptions& options)
      : options_(options), knowsList_(true) {}

  Named Find(std::string_view name) const;
  bool MayGive(const Named& slot, const Named& candidate) const;
  bool MayBeGiven(const Named& candidate) const;
  std::uint64_t ClassKeyOf(const Named& name) const;
  void ChooseLookAlikes(std::span<const Named> named,
                        std::span<const std::size_t> nameOf,
                        GroupChoices& choices) const;

  DrawOptions options_;
  bool knowsList_ = false;
  std::unordered_map<std::string, Defined> defined_;
  std::vector<JoiningName> joining_;
  std::size_t withoutLook_ = 0;
};

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_DRAW_RULE_H_
