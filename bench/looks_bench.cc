// SPDX-License-Identifier: GPL-2.0-or-later
// What reading the looks of every texture adds to a run: the texture list
// with its patches, PNAMES, the patches, PLAYPAL, SWITCHES and ANIMATED
// read and every texture composed and placed, after the WAD is open and its
// directory read, as a run has them. Prints the median and the fastest of
// RUNS readings, each from scratch over the same open files:
//
//   looks_bench [--iwad IWAD] WAD RUNS
//   looks_bench: 903 textures, 903 with a look; median 21.3 ms, fastest ...

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/animation_lumps.h"
#include "game/game_lumps.h"
#include "game/game_mode.h"
#include "game/texture_layouts.h"
#include "looks/texture_looks.h"
#include "platform/posix_file_system.h"
#include "textures/every_texture_groups.h"

namespace {

struct Reading {
  std::size_t textures = 0;
  std::size_t withLook = 0;
};

Reading ReadLooks(const std::vector<kv::LoadedWad>& files) {
  const kv::GameLumps lumps(files);
  const std::optional<std::vector<kv::TextureLayout>> list =
      kv::ReadTextureLayouts(lumps);
  if (!list) return {};
  const std::vector<kv::TextureLook> looks = kv::ReadTextureLooks(lumps, *list);
  std::vector<std::string> names;
  for (const kv::TextureLayout& texture : *list) names.push_back(texture.name);
  const kv::EveryTextureGroups groups =
      kv::GroupEveryTexture(names, looks, kv::ReadGameAnimations(lumps),
                            kv::GameModeOf(*files.front().directory));
  Reading reading{groups.places.size(), 0};
  for (const kv::TextureLook& look : looks)
    reading.withLook += look.look.has_value();
  return reading;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  std::optional<std::string> iwadPath;
  if (args.size() == 4 && args[0] == "--iwad") {
    iwadPath = std::string(args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: looks_bench [--iwad IWAD] WAD RUNS\n");
    return 2;
  }
  try {
    kv::PosixFileSystem files;
    std::vector<kv::WadFile> wads;
    std::vector<kv::WadDirectory> directories;
    wads.reserve(2);
    directories.reserve(2);
    for (const std::optional<std::string>& path :
         {iwadPath, std::optional<std::string>(args[0])}) {
      if (!path) continue;
      wads.push_back(
          kv::WadFile::Open(files, *path, kv::FileAccess::kRead, *path));
      directories.push_back(kv::ScanDirectory(wads.back()));
    }
    std::vector<kv::LoadedWad> loaded;
    for (std::size_t i = 0; i < wads.size(); ++i) {
      loaded.push_back({&wads[i], &directories[i]});
    }
    const int runs = std::max(1, std::stoi(std::string(args[1])));
    std::vector<double> milliseconds;
    Reading reading;
    for (int i = 0; i < runs; ++i) {
      const auto start = std::chrono::steady_clock::now();
      reading = ReadLooks(loaded);
      milliseconds.push_back(std::chrono::duration<double, std::milli>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf(
        "looks_bench: %zu textures, %zu with a look; median %.2f ms, "
        "fastest %.2f ms\n",
        reading.textures, reading.withLook,
        milliseconds[milliseconds.size() / 2], milliseconds.front());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "looks_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
