// SPDX-License-Identifier: GPL-2.0-or-later
// The walk alone, per side definition: every SIDEDEFS lump of a WAD walked
// in place, in memory, over and over, with one substitution table; the
// median of the rounds. The WADs are only read, into memory, where every
// round walks the same bytes. Without paths it walks a scale WAD level of
// 65,535 side definitions, and the Freedoom WADs that are installed. Each
// WAD whose textures have looks is walked twice: with the table's names,
// and with every texture of its list joining them, as --every-texture
// draws; and the scale WAD level once more with 4,000 names joining, as a
// megawad's list may hold, which its lookup spreads otherwise.
//
//   walk_bench [--rounds N] [WAD...]

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/animation_lumps.h"
#include "game/game_lumps.h"
#include "game/game_mode.h"
#include "game/texture_layouts.h"
#include "looks/texture_looks.h"
#include "lookup/name_lookup.h"
#include "routes/in_place_route.h"
#include "scale_wad.h"
#include "support/fixed_clock.h"
#include "support/memory_file_system.h"
#include "support/wad_builder.h"
#include "textures/draw_rule.h"
#include "textures/random_source.h"
#include "textures/substitution_table.h"
#include "textures/texture_list.h"
#include "wad/record_window.h"
#include "wad/wad_directory.h"
#include "wad/wad_file.h"
#include "wad/walked_stretch.h"
#include "walk/sidedef_walk.h"

namespace {

struct Input {
  std::string name;
  std::string wad;
};

class NoProgress : public kv::StepListener {
 public:
  std::uint64_t StepAt(std::uint64_t) override { return UINT64_MAX; }
};

std::vector<kv::testing::BuiltLump> SidedefsOf(const std::string& wad) {
  std::vector<kv::testing::BuiltLump> lumps;
  for (const kv::testing::BuiltLump& lump : kv::testing::ReadDirectoryOf(wad)) {
    if (lump.name == "SIDEDEFS") lumps.push_back(lump);
  }
  return lumps;
}

// Seconds to walk every SIDEDEFS lump of the WAD once; its bytes are then
// put back as they were, so that every round walks the same bytes.
double WalkOnce(kv::WadFile& wad, kv::RecordWindow& sidedefs,
                kv::InPlaceRoute& inPlace, const std::string& original,
                const std::vector<kv::testing::BuiltLump>& lumps,
                const kv::NameLookup& lookup) {
  NoProgress listener;
  const auto start = std::chrono::steady_clock::now();
  for (const kv::testing::BuiltLump& lump : lumps) {
    sidedefs.Start(lump.offset, lump.size);
    kv::SidedefWalk walk(sidedefs, lookup, listener);
    while (const std::optional<kv::WalkedStretch> stretch = walk.WalkOn()) {
      inPlace.TakeWalked(*stretch);
    }
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  wad.WriteAt(0, {reinterpret_cast<const std::uint8_t*>(original.data()),
                  original.size()});
  return std::chrono::duration<double>(elapsed).count();
}

// The names that join the table's groups as --every-texture draws them,
// from the WAD's own list and looks; none where it has no list.
std::vector<kv::JoiningName> EveryTextureOf(const std::string& bytes) {
  kv::MemoryFileSystem files;
  files.Add("W.WAD", bytes);
  kv::WadFile wad =
      kv::WadFile::Open(files, "W.WAD", kv::FileAccess::kRead, "W.WAD");
  const kv::WadDirectory directory = kv::ScanDirectory(wad);
  const kv::GameLumps lumps({{&wad, &directory}});
  const auto list = kv::ReadTextureLayouts(lumps);
  if (!list) return {};
  return kv::DrawRule::OfWholeList({.names = kv::DrawnNames::kEveryTexture},
                                   *list, kv::ReadTextureLooks(lumps, *list),
                                   kv::ReadGameAnimations(lumps),
                                   kv::GameModeOf(directory))
      .joining();
}

// As many names as a megawad's own list may hold, spread over the groups.
std::vector<kv::JoiningName> ThousandsOfNames() {
  std::vector<kv::JoiningName> joining;
  for (int i = 0; i < 4000; ++i) {
    std::string name = std::string("KV").append(std::to_string(i));
    name.resize(8, '\0');
    joining.push_back({name, static_cast<kv::TextureGroupId>(i % 10)});
  }
  return joining;
}

void Measure(const Input& input, const std::string& label,
             const std::vector<kv::JoiningName>& joining, int rounds) {
  const std::vector<kv::testing::BuiltLump> lumps = SidedefsOf(input.wad);
  std::uint64_t records = 0;
  for (const kv::testing::BuiltLump& lump : lumps) records += lump.size / 30;
  kv::FixedClock clock(kv::TimeOfDay{12, 0, 0, 50});
  kv::RandomSource random;
  kv::SubstitutionTable table(kv::LoadTextureNames(), random, clock, joining);
  table.BuildSubstitutionTable();
  kv::NameLookup lookup(table.sourceNames());
  table.ShowTo(lookup);
  kv::MemoryFileSystem files;
  files.Add("W.WAD", input.wad);
  kv::WadFile wad =
      kv::WadFile::Open(files, "W.WAD", kv::FileAccess::kReadWrite, "W.WAD");
  kv::InPlaceRoute inPlace(wad);
  kv::RecordWindow sidedefs(wad, kv::SidedefWalk::kBytesPerField);
  std::vector<double> seconds;
  for (int round = 0; round < rounds; ++round) {
    seconds.push_back(
        WalkOnce(wad, sidedefs, inPlace, input.wad, lumps, lookup));
  }
  wad.Close();
  std::sort(seconds.begin(), seconds.end());
  const double median = seconds[seconds.size() / 2];
  std::printf("%-24s %-22s %8llu records  %6.2f ns a record\n",
              input.name.c_str(), label.c_str(),
              static_cast<unsigned long long>(records),
              median * 1e9 / static_cast<double>(records));
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return static_cast<bool>(in) || in.eof();
}

std::vector<Input> DefaultInputs() {
  std::ostringstream scale;
  kv::bench::WriteScaleWad({.levels = 1}, scale);
  std::vector<Input> inputs = {{"scale WAD level", scale.str()}};
  for (const char* game : {"freedoom1.wad", "freedoom2.wad", "freedm.wad"}) {
    Input input{game, {}};
    if (ReadFile(std::string("/usr/share/games/doom/") + game, input.wad) &&
        !input.wad.empty()) {
      inputs.push_back(std::move(input));
    }
  }
  return inputs;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 51;
  std::vector<Input> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--rounds" && i + 1 < argc) {
      const std::string_view count = argv[++i];
      const auto [end, error] =
          std::from_chars(count.data(), count.data() + count.size(), rounds);
      if (error != std::errc() || end != count.data() + count.size() ||
          rounds < 1) {
        std::fprintf(stderr, "walk_bench: --rounds takes a positive number\n");
        return 2;
      }
      continue;
    }
    Input input{std::string(arg), {}};
    if (!ReadFile(input.name, input.wad)) {
      std::fprintf(stderr, "walk_bench: cannot read %s\n", argv[i]);
      return 1;
    }
    inputs.push_back(std::move(input));
  }
  if (inputs.empty()) inputs = DefaultInputs();
  for (const Input& input : inputs) {
    Measure(input, "the table's names", {}, rounds);
    if (input.name == "scale WAD level") {
      Measure(input, "4,000 joined names", ThousandsOfNames(), rounds);
      continue;
    }
    const std::vector<kv::JoiningName> every = EveryTextureOf(input.wad);
    if (!every.empty()) {
      Measure(input, "every texture (" + std::to_string(every.size()) + ")",
              every, rounds);
    }
  }
  return 0;
}
