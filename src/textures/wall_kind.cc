// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/wall_kind.h"

namespace kv {

// Reads a wall's kind from its texture name alone. The key doors are tested before EXIT, so a name
// with both gets the key's cue; KindOfName adds the surface.
WallCue CueOfName(std::string_view name) {
  name = name.substr(0, name.find('\0'));
  if (name.starts_with("DOORRED") || name == "M_RDOOR") return WallCue::kRedKey;
  if (name.starts_with("DOORYEL") || name == "M_YDOOR") {
    return WallCue::kYellowKey;
  }
  if (name.starts_with("DOORBLU")) return WallCue::kBlueKey;
  if (name.find("EXIT") != std::string_view::npos) return WallCue::kExit;
  return WallCue::kNone;
}

WallKind KindOfName(std::string_view name) {
  // Both see-through names fill all 8 bytes, so no NUL need follow them.
  const std::string_view stored = name.substr(0, name.find('\0'));
  const bool seeThrough = stored == "MIDGRATE" || stored == "MIDVINE2";
  return {seeThrough ? WallSurface::kSeeThrough : WallSurface::kSolid,
          CueOfName(name)};
}

}  // namespace kv
