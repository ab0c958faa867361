// SPDX-License-Identifier: GPL-2.0-or-later
// What --every-texture and --same-look would make of a WAD's textures: how
// the texture list falls into the roles and groups, which share of the
// levels' non-empty texture fields each role holds and how many of those the
// walk reaches, and, for draws among the nearest 1 to 8 look-alikes, the
// median colour distance a change would have, beside that of a free draw
// in the same groups.
//
//   texture_survey [--iwad IWAD] WAD

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/game_mode.h"
#include "game_files.h"
#include "looks/colour.h"
#include "looks/nearest_looks.h"
#include "textures/every_texture_groups.h"
#include "textures/texture_list.h"
#include "wad/lump_name.h"
#include "wad/sidedef_record.h"

namespace {

using kv::TextureRole;
using kv::tools::GameTextures;

constexpr const char* kRoleNames[] = {
    "table name", "grouped",         "texture 0",    "animated",
    "sky",        "unpaired switch", "without look", "repeated"};

// The texture numbers each group draws among, a repeated table name as
// often as the table holds it; and the group each texture's fields draw in.
struct Draws {
  std::vector<std::vector<int>> members{kv::textureGroups.size()};
  std::map<int, int> groupOf;
};

// The table's groups, or with every the groups every texture joins.
Draws DrawsOf(const GameTextures& game, const kv::EveryTextureGroups& groups,
              bool every) {
  Draws draws;
  for (std::size_t g = 0; g < kv::textureGroups.size(); ++g) {
    for (int slot = kv::textureGroups[g].first;
         slot <= kv::textureGroups[g].last; ++slot) {
      const int number =
          game.NumberOf(kv::TextureNameOf(kv::textureList[slot]));
      if (number < 0) continue;
      // The draw of its last group is the one written.
      draws.groupOf[number] = static_cast<int>(g);
      const bool drawable =
          every ? groups.drawable[number] : number != 0;  // today's filter
      if (drawable) draws.members[g].push_back(number);
    }
  }
  if (!every) return draws;
  for (std::size_t i = 0; i < groups.places.size(); ++i) {
    if (groups.places[i].role != TextureRole::kGrouped) continue;
    const std::size_t g = kv::IndexOf(groups.places[i].group);
    draws.groupOf[static_cast<int>(i)] = static_cast<int>(g);
    draws.members[g].push_back(static_cast<int>(i));
  }
  return draws;
}

// Colour distances of the changes the draws can make, each with its weight:
// a field's candidates share the weight of one change.
struct Weighted {
  std::vector<std::pair<double, double>> distances;
  double Median() {
    std::sort(distances.begin(), distances.end());
    double total = 0;
    for (const auto& [d, w] : distances) total += w;
    double sum = 0;
    for (const auto& [d, w] : distances) {
      sum += w;
      if (sum >= total / 2) return d;
    }
    return 0;
  }
};

// nearest 0 draws freely among the group; more, among that many nearest;
// sameSize only among textures of the field's texture's size.
double MedianChange(const GameTextures& game, const Draws& draws,
                    const std::map<int, long long>& fieldCounts,
                    std::size_t nearest, bool sameSize) {
  const auto sizeOf = [&game](int number) {
    const kv::TextureLayout& texture = game.list()[number];
    return std::pair(texture.width, texture.height);
  };
  Weighted weighted;
  for (const auto& [number, fields] : fieldCounts) {
    const auto group = draws.groupOf.find(number);
    if (group == draws.groupOf.end() || !game.looks()[number].look) continue;
    const kv::Look& own = *game.looks()[number].look;
    std::vector<int> candidates;
    for (int member : draws.members[group->second]) {
      if (member != number && game.looks()[member].look &&
          (!sameSize || sizeOf(member) == sizeOf(number))) {
        candidates.push_back(member);
      }
    }
    if (nearest > 0) {
      // Each name once, as a draw among look-alikes takes them.
      std::sort(candidates.begin(), candidates.end());
      candidates.erase(std::unique(candidates.begin(), candidates.end()),
                       candidates.end());
      std::vector<std::optional<kv::Look>> looks;
      for (int c : candidates) looks.push_back(game.looks()[c].look);
      std::vector<int> chosen;
      for (std::size_t i : kv::NearestLooks(own, looks, nearest)) {
        chosen.push_back(candidates[i]);
      }
      candidates = chosen;
    }
    for (int c : candidates) {
      weighted.distances.emplace_back(
          kv::ColourDistance(own.mean, game.looks()[c].look->mean),
          static_cast<double>(fields) / candidates.size());
    }
  }
  return weighted.Median();
}

bool Empty(std::string_view field) { return field[0] == '-'; }

}  // namespace

int main(int argc, char* argv[]) {
  std::optional<std::string> iwad;
  std::vector<std::string> paths;
  if (!kv::tools::ParseArguments(argc, argv, 1, iwad, paths)) {
    std::fprintf(stderr, "usage: texture_survey [--iwad IWAD] WAD\n");
    return 2;
  }
  try {
    kv::PosixFileSystem files;
    GameTextures game(files, paths[0], iwad);
    const kv::EveryTextureGroups groups = kv::GroupEveryTexture(
        game.names(), game.looks(), kv::ReadGameAnimations(game.lumps()),
        kv::GameModeOf(game.gameDirectory()));

    std::map<int, int> roles, grouped;
    for (const kv::TexturePlace& place : groups.places) {
      ++roles[static_cast<int>(place.role)];
      if (place.role == TextureRole::kGrouped) {
        ++grouped[static_cast<int>(kv::IndexOf(place.group)) + 1];
      }
    }
    std::printf("%zu textures:", groups.places.size());
    for (const auto& [role, n] : roles) {
      std::printf(" %s %d,", kRoleNames[role], n);
    }
    std::printf("\njoining groups:");
    for (const auto& [group, n] : grouped) std::printf(" %d: %d", group, n);

    // Every non-empty field, by the role of its texture, and whether the
    // walk reaches it: it passes over the record after one with an upper
    // or a lower texture, and looks a middle one up only where both are
    // empty.
    std::map<std::string, long long> fieldsByRole, reachedByRole;
    std::map<int, long long> fieldCounts;
    long long fields = 0;
    for (const auto& level : kv::tools::ReadEveryLevel(game.wad())) {
      const std::string& lump = level.bytes;
      std::set<std::size_t> reached;
      for (std::size_t r = 0; r + kv::sidedef::kSize <= lump.size();) {
        const std::size_t upper = r + kv::sidedef::kUpperTexture;
        const std::size_t lower = r + kv::sidedef::kLowerTexture;
        if (!Empty(std::string_view(lump).substr(upper, 8)) ||
            !Empty(std::string_view(lump).substr(lower, 8))) {
          reached.insert(upper);
          reached.insert(lower);
          r += 2 * kv::sidedef::kSize;
        } else {
          reached.insert(r + kv::sidedef::kMiddleTexture);
          r += kv::sidedef::kSize;
        }
      }
      for (std::size_t at = 0; at + kv::sidedef::kSize <= lump.size();
           at += kv::sidedef::kSize) {
        for (std::size_t field :
             {kv::sidedef::kUpperTexture, kv::sidedef::kLowerTexture,
              kv::sidedef::kMiddleTexture}) {
          const std::string_view name =
              std::string_view(lump).substr(at + field, 8);
          if (Empty(name)) continue;
          ++fields;
          const int number = game.NumberOf(name);
          const std::string role =
              number < 0
                  ? "undefined"
                  : kRoleNames[static_cast<int>(groups.places[number].role)];
          ++fieldsByRole[role];
          if (reached.contains(at + field)) ++reachedByRole[role];
          if (number >= 0) ++fieldCounts[number];
        }
      }
    }
    std::printf(
        "\n%lld non-empty texture fields; by texture role, the share "
        "of them and the share the walk reaches:\n",
        fields);
    for (const auto& [role, n] : fieldsByRole) {
      std::printf("  %-16s %5.1f%% %5.1f%%\n", role.c_str(), 100.0 * n / fields,
                  100.0 * reachedByRole[role] / fields);
    }

    std::printf(
        "median colour distance of a change, free draw and among the nearest "
        "K, and its share of the free draw's:\n"
        "  K     table only    every texture  table, same size  every, same "
        "size\n");
    const Draws draws[] = {DrawsOf(game, groups, false),
                           DrawsOf(game, groups, true)};
    double free[4];
    std::printf("  free ");
    for (int column = 0; column < 4; ++column) {
      free[column] =
          MedianChange(game, draws[column % 2], fieldCounts, 0, column >= 2);
      std::printf("  %5.2f        ", free[column]);
    }
    for (std::size_t k = 1; k <= 8; ++k) {
      std::printf("\n  %zu    ", k);
      for (int column = 0; column < 4; ++column) {
        const double median =
            MedianChange(game, draws[column % 2], fieldCounts, k, column >= 2);
        std::printf("  %5.2f (%4.2f) ", median, median / free[column]);
      }
    }
    std::printf("\n");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "texture_survey: %s\n", error.what());
    return 1;
  }
  return 0;
}
