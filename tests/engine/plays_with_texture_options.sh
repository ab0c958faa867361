#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Plays in chocolate-doom what kvellan6's texture options are for:
#
# - freedoom2.wad's maps alone, as a map PWAD (no texture lumps), over a
#   copy of freedoom2.wad whose TEXTURE1 lacks some of the table's names
#   that its maps do not use: randomized with --iwad naming that game, every
#   map plays; randomized without it, at least one stops with
#   "R_TextureNumForName: ... not found", which shows that the check can
#   tell the two apart.
# - every level of both Freedoom WADs randomized with --same-size.
#
#   plays_with_texture_options.sh TOOL MAKE_LACKING_GAME FREEDOOM1 FREEDOOM2
#
# Exit status 77 (skipped) when chocolate-doom or a WAD is not installed.
set -euo pipefail

maker=$2
freedoom1=$3
freedoom2=$4
# The helpers of the other engine check: play, check, levels_of, ... It
# takes the tool and the WADs, skips when the engine is missing, names the
# WADs that are missing, and sets up the temporary directory $work,
# removed at the end.
# shellcheck source-path=SCRIPTDIR source=plays_in_engine.sh
source "$(dirname "$0")/plays_in_engine.sh" "$1" "$freedoom1" "$freedoom2"
[ ${#missing[@]} -eq 0 ] ||
  skip "${missing[*]} is missing (Debian package freedoom)"

randomize() {  # WAD [OPTION...]: every level, in place
  local wad=$1 status=0 levels range
  shift
  mapfile -t levels < <(levels_of "$wad")
  range="$(switch_of LS "${levels[0]}") $(switch_of LE "${levels[-1]}")"
  # shellcheck disable=SC2086  # the range is two words
  timeout -k 5 120 "$tool" "$@" $range "$wad" </dev/null \
    >"$wad.screen" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "kvellan6 $* ended with status $status on $wad"
}

game=$work/lacking.wad
maps=$work/maps.wad
"$maker" "$freedoom2" "$game" "$maps" >"$work/left-out" ||
  fail "could not make a game lacking names"
echo "the game lacks $(wc -l <"$work/left-out") names:" \
  "$(tr '\n' ' ' <"$work/left-out")"
mapfile -t levels < <(levels_of "$maps")
[ ${#levels[@]} -eq 32 ] || fail "the map WAD holds ${#levels[@]} maps, not 32"

engine_args=(-file "$maps")
check "$game" maps "${levels[@]}" ||
  fail "the maps as they are do not play over the game: the harness is broken"

cp "$maps" "$work/with-iwad.wad"
randomize "$work/with-iwad.wad" --iwad "$game"
check_every_level_changed "$maps" "$work/with-iwad.wad" maps "${levels[@]}"
engine_args=(-file "$work/with-iwad.wad")
check "$game" with-iwad "${levels[@]}" ||
  fail "maps randomized with --iwad do not play over their game"

cp "$maps" "$work/without-iwad.wad"
randomize "$work/without-iwad.wad"
grep -q "kvellan6: note: the WAD has no TEXTURE1" "$work/without-iwad.wad.screen" ||
  fail "no note on standard error that names may be missing"
engine_args=(-file "$work/without-iwad.wad")
check "$game" without-iwad "${levels[@]}" 2>/dev/null || true
stopped=$(grep -l "R_TextureNumForName: .* not found" \
  "$work"/without-iwad/*/err | wc -l)
echo "randomized without --iwad, $stopped of ${#levels[@]} maps stop"
[ "$stopped" -gt 0 ] ||
  fail "every map randomized without --iwad plays: the check proves nothing"

engine_args=()
for wad in "$freedoom1" "$freedoom2"; do
  name=$(basename "$wad" .wad)
  copy=$work/$name-same-size.wad
  cp "$wad" "$copy"
  mapfile -t levels < <(levels_of "$copy")
  randomize "$copy" --same-size
  check_every_level_changed "$wad" "$copy" "$name (--same-size)" "${levels[@]}"
  check "$copy" "$name-same-size" "${levels[@]}" ||
    fail "$name randomized with --same-size does not play"
done
echo "every map randomized with the texture options plays"
