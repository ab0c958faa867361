// SPDX-License-Identifier: GPL-2.0-or-later
#include "wad/map_names.h"

#include <algorithm>
#include <array>

namespace kv {
namespace {

bool IsDigit(char c, char lowest) { return c >= lowest && c <= '9'; }

constexpr std::array<std::string_view, 17> kMapLumpNames = {
    "THINGS",  "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",     "SSECTORS",
    "NODES",   "SECTORS",  "REJECT",   "BLOCKMAP", "BEHAVIOR", "SCRIPTS",
    "GL_VERT", "GL_SEGS",  "GL_SSECT", "GL_NODES", "GL_PVS"};

}  // namespace

bool IsEpisodeMarker(std::string_view name) {
  return name.size() == 4 && name[0] == 'E' && IsDigit(name[1], '1') &&
         name[2] == 'M' && IsDigit(name[3], '1');
}

bool IsMapMarker(std::string_view name) {
  return name.size() == 5 && name.substr(0, 3) == "MAP" &&
         IsDigit(name[3], '0') && IsDigit(name[4], '0');
}

bool IsMapLumpName(std::string_view name) {
  return std::find(kMapLumpNames.begin(), kMapLumpNames.end(), name) !=
         kMapLumpNames.end();
}

}  // namespace kv
