// SPDX-License-Identifier: GPL-2.0-or-later
// Feeds arbitrary bytes to the readers of a game's textures and looks, in
// memory: the texture list with its patches, PNAMES, the patch pictures,
// PLAYPAL, SWITCHES and ANIMATED, then the grouping of every texture and
// the nearest looks. It checks that a reading either ends in a UserFault
// that names one of the two files, or gives a look and a place to every
// texture that hold together: looks of real colours, groups that exist,
// switches with their other half, no animated texture drawn, texture 0
// never drawn, nearest looks nearest first.
//
// The first input byte's lowest bit tells whether the rest is one WAD or
// an IWAD and a WAD, split where the next two bytes say.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "base/fault.h"
#include "game/animation_lumps.h"
#include "game/game_lumps.h"
#include "game/game_mode.h"
#include "game/texture_layouts.h"
#include "looks/nearest_looks.h"
#include "looks/texture_looks.h"
#include "support/memory_file_system.h"
#include "textures/every_texture_groups.h"
#include "wad/wad_directory.h"
#include "wad/wad_file.h"

namespace {

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "looks_fuzzer: %s\n", why.c_str());
  std::abort();
}

bool IsFileFault(std::string_view text) {
  for (const kv::WadFaultTexts* texts :
       {&kv::kWadFaultTexts, &kv::kIwadFaultTexts}) {
    if (text == texts->notAWad || text == texts->damaged ||
        text == texts->readError) {
      return true;
    }
  }
  return false;
}

void CheckLooks(const std::vector<kv::TextureLook>& looks) {
  for (const kv::TextureLook& texture : looks) {
    if (!texture.look) continue;
    const kv::Look& look = *texture.look;
    if (!std::isfinite(look.mean.a) || !std::isfinite(look.mean.b) ||
        !(look.mean.lightness >= -1e-6 && look.mean.lightness <= 100.001) ||
        !(look.spread >= 0 && look.spread < 400)) {
      Fail("a look of no real colour");
    }
  }
}

void CheckGroups(const kv::EveryTextureGroups& groups, std::size_t count) {
  if (groups.places.size() != count || groups.drawable.size() != count ||
      groups.switchPairOf.size() != count) {
    Fail("not every texture placed");
  }
  if (count > 0 && groups.drawable[0]) Fail("texture 0 drawn");
  for (std::size_t i = 0; i < count; ++i) {
    const kv::TexturePlace& place = groups.places[i];
    const bool grouped = place.role == kv::TextureRole::kGrouped;
    if (grouped && kv::IndexOf(place.group) >= kv::textureGroups.size()) {
      Fail("a group that does not exist");
    }
    if (grouped && place.group == kv::TextureGroupId::kSwitches &&
        groups.switchPairOf[i] <= 0) {
      Fail("a switch without its other half");
    }
    if (groups.drawable[i] && !grouped &&
        place.role != kv::TextureRole::kTableName) {
      Fail("a texture that stays is drawn");
    }
    const int pair = groups.switchPairOf[i];
    if (pair == 0 || pair >= static_cast<int>(count)) Fail("a bad switch pair");
  }
}

void CheckNearest(const std::vector<kv::TextureLook>& looks) {
  std::vector<std::optional<kv::Look>> members;
  for (const kv::TextureLook& texture : looks) members.push_back(texture.look);
  // A few suffice, and every one costs a pass over all the looks.
  std::size_t tried = 0;
  for (const kv::TextureLook& texture : looks) {
    if (!texture.look) continue;
    if (++tried > 64) return;
    const std::vector<std::size_t> nearest =
        kv::NearestLooks(*texture.look, members);
    double last = 0;
    for (std::size_t i : nearest) {
      if (i >= members.size() || !members[i]) Fail("a nearest look of nothing");
      const double distance = kv::LookDistance(*texture.look, *members[i]);
      if (distance < last) Fail("nearest looks out of order");
      last = distance;
    }
    // Its own look, at distance 0, comes first or ties with the first.
    if (nearest.empty() ||
        kv::LookDistance(*texture.look, *members[nearest[0]]) != 0) {
      Fail("a look not nearest to itself");
    }
  }
}

void ReadEverything(std::vector<kv::LoadedWad> files) {
  const kv::GameMode mode = kv::GameModeOf(*files.front().directory);
  const kv::GameLumps lumps(std::move(files));
  const std::optional<std::vector<kv::TextureLayout>> list =
      kv::ReadTextureLayouts(lumps);
  if (!list) return;
  if (list->size() > kv::kMaxTextures) Fail("too many textures kept");
  const std::vector<kv::TextureLook> looks = kv::ReadTextureLooks(lumps, *list);
  if (looks.size() != list->size()) Fail("not every texture has its entry");
  CheckLooks(looks);
  std::vector<std::string> names;
  for (const kv::TextureLayout& texture : *list) names.push_back(texture.name);
  CheckGroups(
      kv::GroupEveryTexture(names, looks, kv::ReadGameAnimations(lumps), mode),
      list->size());
  CheckNearest(looks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 3) return 0;
  const bool overGame = (data[0] & 1) != 0;
  const std::string rest(reinterpret_cast<const char*>(data + 3), size - 3);
  const std::size_t split =
      overGame ? std::min<std::size_t>(data[1] | data[2] << 8, rest.size()) : 0;

  kv::MemoryFileSystem files;
  files.Add("GAME.WAD", rest.substr(0, split));
  files.Add("FUZZ.WAD", rest.substr(split));
  try {
    std::optional<kv::WadFile> iwad;
    std::optional<kv::WadDirectory> iwadDirectory;
    std::vector<kv::LoadedWad> loaded;
    if (overGame) {
      iwad.emplace(kv::WadFile::Open(files, "GAME.WAD", kv::FileAccess::kRead,
                                     "GAME.WAD", kv::kIwadFaultTexts));
      iwadDirectory.emplace(kv::ScanDirectory(*iwad));
      loaded.push_back({&*iwad, &*iwadDirectory});
    }
    kv::WadFile wad =
        kv::WadFile::Open(files, "FUZZ.WAD", kv::FileAccess::kRead, "FUZZ.WAD");
    const kv::WadDirectory directory = kv::ScanDirectory(wad);
    loaded.push_back({&wad, &directory});
    ReadEverything(std::move(loaded));
  } catch (const kv::UserFault& fault) {
    if (!IsFileFault(fault.what())) {
      Fail(std::string("a fault that names no file: ") + fault.what());
    }
  } catch (const std::exception& fault) {
    Fail(std::string("an unexpected fault: ") + fault.what());
  }
  return 0;
}
