#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Plays in the engine every level of each WAD randomized with
# --every-texture, where textures beyond the built-in table are drawn too,
# so that a texture the game lacks or a name mangled on the way would stop
# the level: with --every-texture and with --every-texture --same-look,
# each in place, on a copy of the WAD, and with -o, into a PWAD played over
# the untouched WAD. KV_RUNS names other runs in their place, each a name
# for its files and its options, joined by |: "flats --flats|blend --blend"
# plays the floors and ceilings drawn, where a flat the game lacks stops
# the level as a texture does.
#
# Each run draws its own seed, which a failure names so that it can be
# repeated. The last level of the first PWAD, broken on purpose, must stop
# the engine, which shows that the check catches a texture the game lacks,
# and broken again in its floor, a flat the game lacks.
#
#   [KV_ENGINE=dsda-doom] [KV_RUNS=RUNS] plays_with_every_texture.sh TOOL WAD...
#
# A WAD that is not installed is skipped with a line that says so; exit
# status 77 (skipped) when none is, or when the engine is not installed.
set -euo pipefail

# The helpers of the other engine check: play, check, levels_of, the WADs
# present ... It skips when the engine is missing, and sets up the
# temporary directory $work, removed at the end.
# shellcheck source-path=SCRIPTDIR source=plays_in_engine.sh
source "$(dirname "$0")/plays_in_engine.sh" "$@"
skip_missing

# The seed a run names at its end, from what it wrote to standard error.
seed_of() {  # LOG
  sed -n 's/.*(--seed \([0-9:.]*\) repeats this run).*/\1/p' "$1"
}

# Runs kvellan6 on every level of WAD with the options, its screen thrown
# away and its standard error kept in LOG; fails on any status but 0.
randomize() {  # LOG WAD [OPTION...]
  local log=$1 wad=$2 status=0
  shift 2
  timeout -k 5 120 "$tool" "$@" --levels all "$wad" </dev/null \
    >/dev/null 2>"$log" || status=$?
  [ "$status" -eq 0 ] || fail "kvellan6 $* --levels all $wad ended with" \
    "status $status: $(cat "$log")"
}

# The runs, each in place and into a PWAD: a name for the files, then the
# options.
IFS='|' read -ra runs <<<"${KV_RUNS:-every --every-texture|same-look --every-texture --same-look}"
broken_once=0
failed=0
for wad in "${present[@]}"; do
  name=$(basename "$wad" .wad)
  mapfile -t levels < <(levels_of "$wad")
  [ ${#levels[@]} -ge 27 ] ||
    fail "$name holds ${#levels[@]} levels, fewer than 27"

  for run in "${runs[@]}"; do
    read -r kind options <<<"$run"
    tag=$name-$kind
    copy=$work/$tag.wad
    cp "$wad" "$copy"
    # shellcheck disable=SC2086  # the options are words
    randomize "$work/$tag.log" "$copy" $options
    check_every_level_changed "$wad" "$copy" "$name ($options)" \
      "${levels[@]}"
    engine_args=()
    check "$copy" "$tag" "${levels[@]}" || {
      echo "$name randomized in place with $options," \
        "seed $(seed_of "$work/$tag.log"), does not play" >&2
      failed=1
    }
  done

  for run in "${runs[@]}"; do
    read -r kind options <<<"$run"
    tag=$name-pwad-$kind
    pwad=$work/$tag.wad
    before=$(sha256sum <"$wad")
    # shellcheck disable=SC2086  # the options are words
    randomize "$work/$tag.log" "$wad" $options -o "$pwad"
    [ "$(sha256sum <"$wad")" = "$before" ] || fail "kvellan6 -o changed $wad"
    check_every_level_changed "$wad" "$pwad" "$name ($options, -o)" \
      "${levels[@]}"

    if [ "$broken_once" -eq 0 ]; then
      broken=$work/$tag-broken.wad
      cp "$pwad" "$broken"
      break_level "$broken" "${levels[-1]}"
      engine_args=(-file "$broken")
      expect_broken "$wad" "$tag-broken" "${levels[-1]}"
      # And a flat the game lacks, which a run of the flats might give.
      cp "$pwad" "$broken"
      break_flat "$broken" "${levels[-1]}"
      expect_broken "$wad" "$tag-broken-flat" "${levels[-1]}" flat
      broken_once=1
    fi

    engine_args=(-file "$pwad")
    check "$wad" "$tag" "${levels[@]}" || {
      echo "$name randomized with $options -o, seed" \
        "$(seed_of "$work/$tag.log"), does not play over $wad" >&2
      failed=1
    }
  done
done
what=$(for run in "${runs[@]}"; do echo "${run#* }"; done | paste -sd /)
[ "$failed" -eq 0 ] ||
  fail "a WAD randomized with $what does not play in $engine_name"
echo "every level randomized with $what plays in $engine_name"
