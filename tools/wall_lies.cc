// SPDX-License-Identifier: GPL-2.0-or-later
#include "wall_lies.h"

#include <array>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/animation_lumps.h"
#include "game/game_mode.h"
#include "wad/little_endian.h"
#include "wad/lump_name.h"
#include "wad/sidedef_record.h"

namespace kv::tools {
namespace {

// The engines' own animated wall textures, the first and last of each
// range, as DOOM's animation table lists them; a range holds the textures
// between the two in the list.
constexpr std::pair<std::string_view, std::string_view> kAnimatedRanges[] = {
    {"BLODGR1", "BLODGR4"},   {"SLADRIP1", "SLADRIP3"},
    {"BLODRIP1", "BLODRIP4"}, {"FIREWALA", "FIREWALL"},
    {"GSTFONT1", "GSTFONT3"}, {"FIRELAV3", "FIRELAVA"},
    {"FIREMAG1", "FIREMAG3"}, {"FIREBLU1", "FIREBLU2"},
    {"ROCKRED1", "ROCKRED3"}, {"BFALL1", "BFALL4"},
    {"SFALL1", "SFALL4"},     {"WFALL1", "WFALL4"},
    {"DBRAIN1", "DBRAIN4"}};

// The switches the engines turn without a SWITCHES lump, by the stem after
// SW1 and SW2, with the mode that first turns them (p_switch.c's list).
constexpr std::pair<std::string_view, int> kBuiltInSwitches[] = {
    {"BRCOM", 1}, {"BRN1", 1},  {"BRN2", 1},  {"BRNGN", 1}, {"BROWN", 1},
    {"COMM", 1},  {"COMP", 1},  {"DIRT", 1},  {"EXIT", 1},  {"GRAY", 1},
    {"GRAY1", 1}, {"METAL", 1}, {"PIPE", 1},  {"SLAD", 1},  {"STARG", 1},
    {"STON1", 1}, {"STON2", 1}, {"STONE", 1}, {"STRTN", 1}, {"BLUE", 2},
    {"CMT", 2},   {"GARG", 2},  {"GSTON", 2}, {"HOT", 2},   {"LION", 2},
    {"SATYR", 2}, {"SKIN", 2},  {"VINE", 2},  {"WOOD", 2},  {"PANEL", 3},
    {"ROCK", 3},  {"MET2", 3},  {"WDMET", 3}, {"BRIK", 3},  {"MOD1", 3},
    {"ZIM", 3},   {"STON6", 3}, {"TEK", 3},   {"MARB", 3},  {"SKULL", 3}};

enum class KeyColour { kNone, kRed, kYellow, kBlue };

// The colour of a key that a texture's name says it shows: the key doors'
// stems, and Freedoom's metal doors with a red or a yellow light.
KeyColour KeyColourOf(std::string_view name) {
  if (name.starts_with("DOORRED") || name == "M_RDOOR") return KeyColour::kRed;
  if (name.starts_with("DOORYEL") || name == "M_YDOOR") {
    return KeyColour::kYellow;
  }
  if (name.starts_with("DOORBLU")) return KeyColour::kBlue;
  return KeyColour::kNone;
}

bool SaysExit(std::string_view name) {
  return name.find("EXIT") != std::string_view::npos;
}

bool IsSwitchName(std::string_view name) {
  return name.starts_with("SW1") || name.starts_with("SW2");
}

std::string_view Stored(const std::string& name) {
  return std::string_view(name).substr(0, name.find('\0'));
}

// What the counts ask of each texture of the game, by its name up to the
// first NUL.
class TextureFacts {
 public:
  explicit TextureFacts(GameTextures& game) : game_(game) {
    const std::vector<std::string> names = game.names();
    std::map<std::string, std::size_t> numbers;
    for (std::size_t i = 0; i < names.size(); ++i) {
      numbers.try_emplace(std::string(Stored(names[i])), i);
    }
    const GameAnimations lumps = ReadGameAnimations(game.lumps());
    std::vector<std::pair<std::string, std::string>> ranges;
    for (const auto& [first, last] : kAnimatedRanges) {
      ranges.emplace_back(first, last);
    }
    for (const AnimatedRange& range : lumps.ranges) {
      ranges.emplace_back(Stored(range.first), Stored(range.last));
    }
    for (const auto& [first, last] : ranges) {
      if (!numbers.contains(first) || !numbers.contains(last)) continue;
      for (std::size_t i = numbers[first]; i <= numbers[last]; ++i) {
        animated_.insert(std::string(Stored(names[i])));
      }
    }
    const int mode = static_cast<int>(GameModeOf(game.gameDirectory()));
    for (const auto& [stem, episode] : kBuiltInSwitches) {
      if (episode > mode) continue;
      builtIn_.insert(std::string("SW1").append(stem));
      builtIn_.insert(std::string("SW2").append(stem));
    }
    if (lumps.switches) {
      lumpSwitches_.emplace();
      for (const SwitchPair& pair : *lumps.switches) {
        for (const std::string& half : {pair.off, pair.on}) {
          lumpNames_.insert(std::string(Stored(half)));
          if (pair.episode <= mode) {
            lumpSwitches_->insert(std::string(Stored(half)));
          }
        }
      }
    }
  }

  // Whether the texture shows through: nothing for one the game lacks or
  // cannot compose.
  std::optional<bool> HasHoles(std::string_view name) const {
    const int number = game_.NumberOf(name);
    if (number < 0 || !game_.looks()[number].look) return std::nullopt;
    return game_.looks()[number].seeThrough;
  }
  bool Burns(std::string_view name) const {
    return animated_.contains(std::string(name));
  }
  bool IsSwitch(std::string_view name) const {
    return IsSwitchName(name) || lumpNames_.contains(std::string(name));
  }
  // Whether a switch of this name turns in the game, both its halves shown
  // whole; only SW1 and SW2 names stand in the engines' own list.
  bool Turns(std::string_view name) const {
    if (!IsSwitchName(name)) return false;
    const std::string other =
        std::string(name[2] == '1' ? "SW2" : "SW1").append(name.substr(3));
    for (const std::string_view half : {name, std::string_view(other)}) {
      if (HasHoles(half) != false || !builtIn_.contains(std::string(half)) ||
          (lumpSwitches_ && !lumpSwitches_->contains(std::string(half)))) {
        return false;
      }
    }
    return true;
  }

 private:
  GameTextures& game_;
  std::set<std::string> animated_;
  std::set<std::string> builtIn_;
  std::optional<std::set<std::string>> lumpSwitches_;
  std::set<std::string> lumpNames_;
};

// How the lines of a level show each side definition: its middle drawn
// solid (a one-sided line's) or masked (a two-sided line's); a side no line
// uses is not drawn.
struct SideUse {
  bool oneSided = false;
  bool twoSided = false;
};

std::vector<SideUse> SideUses(std::string_view linedefs, std::size_t sides) {
  constexpr std::size_t kLinedefSize = 14, kRight = 10, kLeft = 12;
  constexpr int kNoSide = 0xFFFF;
  std::vector<SideUse> uses(sides);
  for (std::size_t at = 0; at + kLinedefSize <= linedefs.size();
       at += kLinedefSize) {
    const int right = static_cast<std::uint16_t>(
        DecodeLittleEndian16(linedefs.substr(at + kRight, 2)));
    const int left = static_cast<std::uint16_t>(
        DecodeLittleEndian16(linedefs.substr(at + kLeft, 2)));
    const bool twoSided = right != kNoSide && left != kNoSide;
    for (const int side : {right, left}) {
      if (side == kNoSide || static_cast<std::size_t>(side) >= sides) continue;
      (twoSided ? uses[side].twoSided : uses[side].oneSided) = true;
    }
  }
  return uses;
}

void CountLevel(const TextureFacts& facts, const LevelSidedefs& level,
                std::string_view after, WallLies& lies) {
  const std::size_t sides = level.bytes.size() / sidedef::kSize;
  const std::vector<SideUse> uses = SideUses(level.linedefs, sides);
  for (std::size_t side = 0; side < sides; ++side) {
    for (const std::size_t field :
         {sidedef::kUpperTexture, sidedef::kLowerTexture,
          sidedef::kMiddleTexture}) {
      const std::size_t at = side * sidedef::kSize + field;
      const std::string oldName = TextureNameOf(level.bytes.substr(at, 8));
      const std::string newName = TextureNameOf(after.substr(at, 8));
      const std::string_view old = Stored(oldName), now = Stored(newName);
      if (old.empty() || old == "-") continue;
      ++lies.fields;
      if (old == now) continue;
      ++lies.changed;
      const bool middle = field == sidedef::kMiddleTexture;
      const bool drawnSolid =
          middle ? uses[side].oneSided : uses[side].twoSided;
      const bool drawnMasked = middle && uses[side].twoSided;
      const std::optional<bool> hadHoles = facts.HasHoles(old);
      const std::optional<bool> hasHoles = facts.HasHoles(now);
      lies.holesOnSolidWalls +=
          drawnSolid && hadHoles == false && hasHoles == true;
      lies.solidGrates += drawnMasked && hadHoles == true && hasHoles == false;
      const KeyColour oldKey = KeyColourOf(old), newKey = KeyColourOf(now);
      lies.keyFieldsChanged += oldKey != KeyColour::kNone;
      lies.otherKeyColours += oldKey != newKey;
      lies.exitCues += SaysExit(old) != SaysExit(now);
      lies.animations += facts.Burns(old) != facts.Burns(now);
      lies.deadSwitches += facts.IsSwitch(now) && !facts.Turns(now);
    }
  }
}

}  // namespace

WallLies CountWallLies(GameTextures& before, OpenWad& after) {
  const TextureFacts facts(before);
  std::map<std::string, std::string> afterLevels;
  for (LevelSidedefs& level : ReadEveryLevel(after)) {
    afterLevels[level.level] = std::move(level.bytes);
  }
  WallLies lies;
  for (const LevelSidedefs& level : ReadEveryLevel(before.wad())) {
    const auto found = afterLevels.find(level.level);
    if (found == afterLevels.end()) continue;  // a level the run left out
    if (found->second.size() != level.bytes.size()) {
      throw std::runtime_error(level.level + "'s SIDEDEFS changed its size");
    }
    CountLevel(facts, level, found->second, lies);
  }
  return lies;
}

}  // namespace kv::tools
