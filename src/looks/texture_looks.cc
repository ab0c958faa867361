// SPDX-License-Identifier: GPL-2.0-or-later
#include "looks/texture_looks.h"

#include <list>
#include <string>
#include <unordered_map>

#include "base/fault.h"
#include "game/palette.h"
#include "game/patch_names.h"
#include "game/picture.h"
#include "game/texture_composer.h"

namespace kv {
namespace {

[[noreturn]] void Damaged(const GameLump& lump) {
  throw UserFault(std::string(lump.file->faultTexts().damaged));
}

// The pictures of the patches, by patch number, read when a texture first
// places them and kept for the textures after while they fit in
// kPatchCacheBytes, the least recently placed going first. Every byte read
// is a step of the budget: a hostile list could have each texture read
// again what the one before let go of.
class PatchPictures {
 public:
  PatchPictures(std::vector<std::optional<GameLump>> lumps,
                CompositionBudget& budget)
      : lumps_(std::move(lumps)), damaged_(lumps_.size()), budget_(budget) {}

  // The pictures of the texture's placements, in their order; nothing when
  // one is missing or damaged. Valid until the next call.
  std::optional<std::vector<const Picture*>> PicturesOf(
      const TextureLayout& texture) {
    ++texture_;
    std::vector<const Picture*> pictures;
    pictures.reserve(texture.patches.size());
    for (const PatchPlacement& placement : texture.patches) {
      const Picture* picture = Get(placement.patch);
      if (picture == nullptr) return std::nullopt;
      pictures.push_back(picture);
    }
    return pictures;
  }

 private:
  struct Held {
    Picture picture;
    std::size_t patch;
    std::uint64_t lastTexture;
  };

  const Picture* Get(std::int16_t number) {
    if (number < 0 || static_cast<std::size_t>(number) >= lumps_.size()) {
      return nullptr;
    }
    const auto patch = static_cast<std::size_t>(number);
    if (!lumps_[patch] || damaged_[patch]) return nullptr;
    if (const auto held = held_.find(patch); held != held_.end()) {
      held->second->lastTexture = texture_;
      pictures_.splice(pictures_.end(), pictures_, held->second);
      return &held->second->picture;
    }
    return Read(patch);
  }

  // Room is made for the lump before it is read, so that what is held never
  // passes kPatchCacheBytes by more than one picture's column offsets.
  const Picture* Read(std::size_t patch) {
    const GameLump& lump = *lumps_[patch];
    const auto size = static_cast<std::size_t>(lump.size);
    if (lump.size > kMaxPatchBytes) {
      damaged_[patch] = true;
      return nullptr;
    }
    if (!MakeRoom(size) || !budget_.Spend(size)) return nullptr;
    std::optional<Picture> picture = Picture::Of(
        lump.file->ReadAt(static_cast<std::uint64_t>(lump.filepos), size));
    if (!picture) {
      damaged_[patch] = true;
      return nullptr;
    }
    if (!MakeRoom(picture->byteCount())) return nullptr;
    bytes_ += picture->byteCount();
    pictures_.push_back({std::move(*picture), patch, texture_});
    held_[patch] = std::prev(pictures_.end());
    return &pictures_.back().picture;
  }

  // Lets go of the least recently placed pictures, never one the texture
  // being composed places, until bytes more fit; false if they cannot.
  bool MakeRoom(std::size_t bytes) {
    while (bytes_ + bytes > kPatchCacheBytes && !pictures_.empty() &&
           pictures_.front().lastTexture != texture_) {
      bytes_ -= pictures_.front().picture.byteCount();
      held_.erase(pictures_.front().patch);
      pictures_.pop_front();
    }
    return bytes_ + bytes <= kPatchCacheBytes;
  }

  std::vector<std::optional<GameLump>> lumps_;
  std::vector<bool> damaged_;
  CompositionBudget& budget_;
  std::list<Held> pictures_;  // the least recently placed first
  std::unordered_map<std::size_t, std::list<Held>::iterator> held_;
  std::size_t bytes_ = 0;
  std::uint64_t texture_ = 0;
};

// The lumps of the patches the list places, by patch number, each checked
// to lie inside its file before any texture is composed.
std::vector<std::optional<GameLump>> FindPlacedPatches(
    const GameLumps& lumps, const GameLump& pnames,
    std::span<const TextureLayout> list) {
  std::vector<std::string> names = ReadPatchNames(pnames);
  std::vector<bool> placed(names.size());
  for (const TextureLayout& texture : list) {
    for (const PatchPlacement& placement : texture.patches) {
      if (placement.patch >= 0 &&
          static_cast<std::size_t>(placement.patch) < names.size()) {
        placed[static_cast<std::size_t>(placement.patch)] = true;
      }
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!placed[i]) names[i].clear();  // an empty name is looked for nowhere
  }
  std::vector<std::optional<GameLump>> patches = lumps.FindEach(names);
  for (const std::optional<GameLump>& patch : patches) {
    if (patch && !patch->LiesInsideItsFile()) Damaged(*patch);
  }
  return patches;
}

}  // namespace

std::vector<TextureLook> ReadTextureLooks(const GameLumps& lumps,
                                          std::span<const TextureLayout> list) {
  std::vector<TextureLook> looks(list.size());
  const std::string names[] = {"PLAYPAL", "PNAMES"};
  const std::vector<std::optional<GameLump>> found = lumps.FindEach(names);
  // Either lump, where there is one, is read whole even when the other is
  // missing, so that its damage is always told.
  const std::optional<Palette> palette =
      found[0] ? std::optional(ReadPalette(*found[0])) : std::nullopt;
  std::vector<std::optional<GameLump>> placed =
      found[1] ? FindPlacedPatches(lumps, *found[1], list)
               : std::vector<std::optional<GameLump>>{};
  if (!palette || !found[1]) return looks;
  const PaletteColours colours = LabColoursOf(*palette);
  CompositionBudget budget(kCompositionSteps);
  PatchPictures patches(std::move(placed), budget);
  for (std::size_t number = 0; number < list.size(); ++number) {
    const std::optional<std::vector<const Picture*>> pictures =
        patches.PicturesOf(list[number]);
    if (!pictures) continue;
    const std::optional<PixelCounts> counts =
        ComposeTexture(list[number], *pictures, budget);
    if (!counts) continue;
    looks[number].look = LookOf(*counts, colours);
    std::int64_t covered = 0;
    for (std::uint32_t count : *counts) covered += count;
    looks[number].seeThrough =
        covered < std::int64_t{list[number].width} * list[number].height;
  }
  return looks;
}

}  // namespace kv
