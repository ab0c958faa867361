// SPDX-License-Identifier: GPL-2.0-or-later
#ifndef KVELLAN6_TEXTURES_GROUP_CHOICES_H_
#define KVELLAN6_TEXTURES_GROUP_CHOICES_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kv {

// What each member of one group may be given, worked out by the draw rule
// once a run for all the members at once, as the draw asks it at every slot
// of every level. Members are named by their place in the group.
//
// Each member has a draw class: its wall kind and, with --same-size, its
// size. A member may be given exactly the members of its own class that
// may be drawn at all (defined by the list, and drawable), so that a draw
// that lands on a member is taken when the member's class as given is the
// slot's class as wanted: one load and one compare. With --same-look a
// member is given only the look-alikes among them, which it draws among
// directly.
class GroupChoices {
 public:
  // The draw class of each member of a group of count members, as wanted
  // and as given, which the rule sets; 0 for none.
  explicit GroupChoices(std::size_t count)
      : wanted_(count), given_(count), hasChoice_(count) {}

  std::size_t size() const { return wanted_.size(); }

  // Whether the member at place may be given any member.
  bool HasChoice(std::size_t place) const { return hasChoice_[place] != 0; }

  // Whether it may be given the member at other.
  bool MayGive(std::size_t place, std::size_t other) const;

  // The class of the members the member at place may be given, 0 where it
  // has none; and the class of each member as it is given, 0 for one that
  // is never given.
  std::uint32_t wantedClass(std::size_t place) const { return wanted_[place]; }
  std::span<const std::uint32_t> givenClasses() const { return given_; }

  // Whether each member draws among its look-alikes, and, for the member at
  // place, their places, in order; a name the group holds twice stands
  // twice, and so is drawn twice as often.
  bool byLook() const { return !lookAlikeEnds_.empty(); }
  std::span<const std::uint32_t> LookAlikesOf(std::size_t place) const;

 private:
  friend class DrawRule;

  std::vector<std::uint32_t> wanted_;
  std::vector<std::uint32_t> given_;
  std::vector<std::uint8_t> hasChoice_;
  // Every member's look-alikes, one after another, and where each member's
  // end; empty unless byLook.
  std::vector<std::uint32_t> lookAlikes_;
  std::vector<std::uint32_t> lookAlikeEnds_;
};

}  // namespace kv

#endif  // KVELLAN6_TEXTURES_GROUP_CHOICES_H_
