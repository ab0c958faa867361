// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/names_of_one_file.h"

#include <filesystem>
#include <fstream>

namespace kv::testing {

// Lays out real files and links in folder and pairs each path with whether it leads to game.wad.
NamesOfOneFile MakeNamesOfOneFile(const std::string& folder) {
  namespace fs = std::filesystem;
  const auto in = [&folder](const std::string& name) {
    return folder + "/" + name;
  };
  const std::string file = in("game.wad");
  std::ofstream(file) << "IWAD";
  std::ofstream(in("twin.wad")) << "IWAD";
  // Has to exist for "sub/../game.wad" to work, since the system enters sub before it goes back
  // up.
  fs::create_directory(in("sub"));
  fs::create_hard_link(file, in("hard.wad"));
  fs::create_symlink(file, in("soft.wad"));
  // A relative target is read from the link's own folder, whatever the working directory is.
  fs::create_symlink("game.wad", in("relative.wad"));
  fs::create_symlink(in("gone.wad"), in("dangling.wad"));
  return {file,
          {{file, true},
           {in("sub/../game.wad"), true},
           {in("./game.wad"), true},
           {in("hard.wad"), true},
           {in("soft.wad"), true},
           {in("relative.wad"), true},
           {in("twin.wad"), false},
           {in("new.wad"), false},
           {in("dangling.wad"), false},
           {in("game.wad/out.wad"), false}}};
}

}  // namespace kv::testing
