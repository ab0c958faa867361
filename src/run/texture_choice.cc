// SPDX-License-Identifier: GPL-2.0-or-later
#include "run/texture_choice.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/fault.h"
#include "looks/texture_looks.h"
#include "run/command_line.h"
#include "textures/drawable_names.h"
#include "wad/animation_lumps.h"
#include "wad/game_lumps.h"
#include "wad/iwad_textures.h"
#include "wad/level_lookup.h"
#include "wad/texture_definitions.h"
#include "wad/texture_layouts.h"

namespace kv {
namespace {

// The table's names alone are drawn, as the list defines them; only they
// are looked for in it.
TextureChoice ChooseTableNames(WadFile& wad, const WadDirectory& directory,
                               std::optional<IwadFile>& iwad,
                               const Options& options,
                               const TextureNames& tableNames) {
  const std::set<std::string> wanted(tableNames.begin(), tableNames.end());
  std::optional<TextureDefinitions> list;
  TextureChoice choice;
  if (iwad) {
    list = ReadTexturesOverIwad(wad, directory, *iwad, wanted);
  } else {
    list = ReadDefinedTextures(wad, directory, wanted);
    if (!list && options.sameSize) {
      throw UserFault("SAME SIZE NEEDS A TEXTURE1 OR AN IWAD");
    }
    // A WAD of MAPxx levels without textures of its own is played over a
    // DOOM II game, which lacks some of the table's names.
    choice.mayDrawMissingNames =
        !list && LevelName(directory, 1).starts_with("MAP");
  }
  choice.choices.isDrawable = OnlyDrawableNames(list, tableNames);
  choice.choices.sizeOf = SizesIn(list, options.sameSize);
  return choice;
}

// Every texture of the list, whole, with its look: the groups of the
// textures that join the table's, and the look-alikes of each, come from
// what the textures look like.
TextureChoice ChooseByTheirLooks(WadFile& wad, const WadDirectory& directory,
                                 std::optional<IwadFile>& iwad,
                                 const Options& options) {
  if (iwad) iwad->RequireTexture1();
  const GameLumps lumps =
      LumpsOverIwad(wad, directory, iwad ? &*iwad : nullptr);
  const std::optional<std::vector<TextureLayout>> list =
      ReadTextureLayouts(lumps);
  if (!list) {
    throw UserFault(options.everyTexture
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
  const GameAnimations animations =
      options.everyTexture ? ReadGameAnimations(lumps) : GameAnimations{};
  return {ChooseByLooks(*list, looks, animations,
                        {.everyTexture = options.everyTexture,
                         .sameLook = options.sameLook,
                         .sameSize = options.sameSize}),
          false};
}

}  // namespace

TextureChoice ReadTextureChoice(WadFile& wad, const WadDirectory& directory,
                                FileSystem& files, const Options& options,
                                const TextureNames& tableNames) {
  std::optional<IwadFile> iwad;
  if (options.iwad) {
    iwad.emplace(wad, directory, files, *options.iwad,
                 ShownPath(*options.iwad));
  }
  TextureChoice choice =
      options.everyTexture || options.sameLook
          ? ChooseByTheirLooks(wad, directory, iwad, options)
          : ChooseTableNames(wad, directory, iwad, options, tableNames);
  if (iwad) iwad->Close();
  return choice;
}

}  // namespace kv
