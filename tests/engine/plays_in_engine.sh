#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Randomizes every level of copies of real WADs with kvellan6 --levels all,
# checks that each one changed, then loads every level of each copy in the
# engine, headless, and fails on any engine error, naming the level and the
# engine's error line. Then writes every level of each WAD to a PWAD with -o
# and the switches that name its first and last level, checks that the WAD
# is unchanged, each level changed and the lump that names the PWAD's origin
# stands first, and loads every level of the PWAD over the untouched WAD
# (-iwad WAD -file PWAD).
#
#   [KV_ENGINE=dsda-doom] plays_in_engine.sh TOOL WAD...
#
# The engine is chocolate-doom, or the one KV_ENGINE names: chocolate-doom
# or dsda-doom. A WAD that is not installed is skipped with a line that
# says so; exit status 77 (skipped) when none is, or when the engine is not
# installed. Everything is written below one temporary directory, removed
# at the end.
set -euo pipefail

tool=$1
shift
tics=10  # enough for the level to load and run a moment
engine_args=()  # more for the engine after the IWAD, such as -file PWAD

skip() {
  echo "SKIPPED: $*" >&2
  exit 77
}
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

engine_name=${KV_ENGINE:-chocolate-doom}
case $engine_name in
  chocolate-doom)
    engine_flags=(-nodraw -noblit -nosound -nomusic -nogui -window)
    ;;
  # dsda-doom does not stop at a texture its game lacks: it leaves the wall
  # undrawn and plays on, and only -verbose has it say "bad texture".
  dsda-doom)
    engine_flags=(-verbose -nodraw -nosound -nomusic -window)
    ;;
  *) fail "KV_ENGINE=$engine_name: no such engine here" ;;
esac
engine=$(PATH=$PATH:/usr/games command -v "$engine_name") ||
  skip "$engine_name is not installed (Debian package $engine_name)"
# The WADs that are installed, and those that are not.
present=() missing=()
for wad; do
  if [ -f "$wad" ]; then present+=("$wad"); else missing+=("$wad"); fi
done

# Skips the run when no WAD is installed, and names each one that is not.
skip_missing() {
  local wad package
  [ ${#present[@]} -gt 0 ] ||
    skip "none of ${missing[*]} is installed (Debian packages freedoom, freedm)"
  for wad in "${missing[@]}"; do
    package=freedoom
    [ "$(basename "$wad")" != freedm.wad ] || package=freedm
    echo "SKIPPED: $wad is not installed (Debian package $package)," \
      "the other WADs are played" >&2
  done
}

work=$(mktemp -d "${TMPDIR:-/tmp}/kv-engine.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Prints "filepos size name" for every entry of a WAD's directory.
lumps() {
  local count directory
  read -r count directory < <(od -An -j4 -N8 -tu4 --endian=little "$1")
  od -An -v -w16 -j"$directory" -N$((count * 16)) -tu4 -ta --endian=little \
    "$1" | awk 'NR % 2 { pos = $1; size = $2; next }
                { name = ""
                  for (i = 9; i <= 16 && $i != "nul"; i++) name = name $i
                  print pos, size, name }'
}

levels_of() {
  lumps "$1" | awk '$3 ~ /^(E[1-9]M[1-9]|MAP[0-9][0-9])$/ { print $3 }'
}

sidedefs_of() {  # WAD LEVEL: "filepos size" of the level's SIDEDEFS
  lump_of "$1" "$2" SIDEDEFS
}
lump_of() {  # WAD LEVEL NAME: "filepos size" of the level's lump NAME
  lumps "$1" | awk -v level="$2" -v name="$3" '$3 == level { found = 1 }
                                  found && $3 == name { print $1, $2; exit }'
}

# The switch that names a level: world w level l is EwMl, or MAPnn with
# nn = 9 (w - 1) + l.
switch_of() {  # LETTERS LEVEL
  local n
  case $2 in
    MAP*) n=$((10#${2#MAP})); echo "-$1$(((n - 1) / 9 + 1))$(((n - 1) % 9 + 1))" ;;
    *) echo "-$1${2:1:1}${2:3:1}" ;;
  esac
}

# Fails unless every level holds other bytes in the copy, which is the WAD
# rewritten in place or a PWAD of its maps: in its SIDEDEFS, or in its
# SECTORS, which only a run of --flats changes. Such a run draws its walls
# from the table alone, and now and then a level of few of its names has
# every one drawn for itself (FreeDM's MAP16) while its floors change. Each
# lump keeps its size.
check_every_level_changed() {  # ORIGINAL COPY NAME LEVEL...
  local original=$1 copy=$2 name=$3 level lump pos size copy_pos copy_size
  local changed
  shift 3
  for level; do
    changed=0
    for lump in SIDEDEFS SECTORS; do
      # A level made for a test may have no SECTORS; every level has SIDEDEFS.
      read -r pos size < <(lump_of "$original" "$level" "$lump") ||
        { [ "$lump" = SECTORS ] && continue; fail "no $lump in $name $level"; }
      read -r copy_pos copy_size < <(lump_of "$copy" "$level" "$lump")
      [ "$copy_size" -eq "$size" ] ||
        fail "kvellan6 changed the size of $name $level's $lump"
      cmp -s -i "$pos:$copy_pos" -n "$size" "$original" "$copy" || changed=1
    done
    [ "$changed" -eq 1 ] || fail "kvellan6 left $name $level unchanged"
  done
}

# Whether a --report table holds a row of the level. Read whole, as grep -q
# stopping at the first row would end a pipe into it early.
reports_level() {  # REPORT LEVEL
  awk -F '\t' -v level="$2" '$1 == level { found = 1 } END { exit !found }' \
    "$1"
}

# Fails unless the SIDEDEFS of each level holds other bytes in the copy
# exactly where the run's report names a change in it, and some level
# changed. A level whose every name was drawn for itself stays as it was,
# as befalls one of few names now and then (FreeDM's MAP31, four names of
# the table besides its exits, which stay, about one run in two hundred).
check_levels_changed_as_reported() {  # ORIGINAL COPY NAME REPORT LEVEL...
  local original=$1 copy=$2 name=$3 report=$4 level pos size copy_pos
  local copy_size changed=0
  shift 4
  for level; do
    read -r pos size < <(sidedefs_of "$original" "$level")
    read -r copy_pos copy_size < <(sidedefs_of "$copy" "$level")
    [ "$copy_size" -eq "$size" ] ||
      fail "kvellan6 changed the size of $name $level"
    if cmp -s -i "$pos:$copy_pos" -n "$size" "$original" "$copy"; then
      ! reports_level "$report" "$level" ||
        fail "kvellan6 left $name $level unchanged, though its report" \
          "names changes"
    else
      reports_level "$report" "$level" ||
        fail "kvellan6 changed $name $level, though its report names none"
      changed=$((changed + 1))
    fi
  done
  [ "$changed" -gt 0 ] || fail "kvellan6 left every level of $name unchanged"
}

bytes() {
  local byte
  for byte; do printf '%b' "\\0$(printf %03o "$byte")"; done
}

# A DOOM 1.9 demo of a few idle tics on one level: version 109, skill,
# episode, map, single player; 4 bytes per tic; the end marker.
write_demo() {  # FILE LEVEL
  local episode=1 map tic
  case $2 in
    MAP*) map=$((10#${2#MAP})) ;;
    *) episode=${2:1:1} map=${2:3:1} ;;
  esac
  {
    bytes 109 2 "$episode" "$map" 0 0 0 0 0 1 0 0 0
    for ((tic = 0; tic < tics; tic++)); do bytes 0 0 0 0; done
    bytes 128
  } >"$1"
}

# With -timedemo the engine always leaves through its error routine, so
# only the "timed" line on stderr tells that the level loaded and ran. Each
# run gets its own directory and home, so that no run sees another's config
# and nothing is written outside the temporary directory. The demo lump is
# named after its file, KVDEMO, which no level is called.
play() {  # WAD LEVEL DIR
  local status=0
  mkdir -p "$3/home"
  write_demo "$3/kvdemo.lmp" "$2"
  (cd "$3" && env -i PATH="$PATH" HOME="$3/home" \
    XDG_CONFIG_HOME="$3/home/.config" XDG_DATA_HOME="$3/home/.local/share" \
    XDG_CACHE_HOME="$3/home/.cache" \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    timeout -k 5 60 "$engine" -iwad "$1" "${engine_args[@]}" \
    -timedemo "$3/kvdemo.lmp" "${engine_flags[@]}" >out 2>err) ||
    status=$?
  echo "$status" >"$3/status"
}

# Whether the level played: the engine timed the whole demo, and dsda-doom,
# which plays on past them, found every texture and every flat.
played() {  # DIR
  case $engine_name in
    chocolate-doom) grep -q "^timed $tics gametics" "$1/err" ;;
    dsda-doom)
      grep -q "^Timed $tics gametics" "$1/out" &&
        ! grep -aq "^bad texture\|^R_FlatNumForName: .* not found" "$1/out"
      ;;
  esac
}

# Whether the engine named the texture that break_level put in.
named_broken_texture() {  # DIR
  case $engine_name in
    chocolate-doom) grep -q "R_TextureNumForName: NOSUCHTX" "$1/err" ;;
    dsda-doom) grep -q "^bad texture 'NOSUCHTX" "$1/out" ;;
  esac
}
named_broken_flat() {  # DIR
  case $engine_name in
    chocolate-doom) grep -q "R_FlatNumForName: NOSUCHFL not found" "$1/err" ;;
    dsda-doom) grep -aq "^R_FlatNumForName: NOSUCHFL not found" "$1/out" ;;
  esac
}

# The engine's first error line. dsda-doom prints a name of eight letters on
# to the bytes that follow it in the side definition, so its output may hold
# bytes that are not text: -a keeps grep from answering "binary file matches"
# in place of the line.
engine_error() {  # DIR
  local line
  line=$({
    grep -a "^bad texture\|^R_FlatNumForName: .* not found" "$1/out" || true
    grep -aiv warning "$1/err"
  } | head -n1) || true
  echo "${line:-no result from the engine (exit status $(cat "$1/status"))}"
}

# Loads the levels, several at once, prints every one that did not play
# with the engine's error line, and fails if any did not.
check() {  # WAD TAG LEVEL...
  local wad=$1 tag=$2 level failed=0
  shift 2
  for level; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n; done
    play "$wad" "$level" "$work/$tag/$level" &
  done
  wait
  for level; do
    if ! played "$work/$tag/$level"; then
      echo "$tag $level: $(engine_error "$work/$tag/$level")" >&2
      failed=1
    fi
  done
  return "$failed"
}

# Puts a name no WAD defines into the first side definition of the level.
break_level() {  # WAD LEVEL
  local pos
  read -r pos _ < <(sidedefs_of "$1" "$2")
  printf NOSUCHTX | dd of="$1" bs=1 conv=notrunc status=none seek=$((pos + 4))
}

# Puts a name no WAD holds into the floor of the level's first sector.
break_flat() {  # WAD LEVEL
  local pos
  read -r pos _ < <(lump_of "$1" "$2" SECTORS)
  printf NOSUCHFL | dd of="$1" bs=1 conv=notrunc status=none seek=$((pos + 4))
}

# Fails unless the level, broken, stops the engine where it was broken: its
# texture (break_level), or with flat its flat (break_flat).
expect_broken() {  # WAD TAG LEVEL [flat]
  local named=named_broken_texture
  [ "${4:-}" != flat ] || named=named_broken_flat
  if check "$1" "$2" "$3" 2>/dev/null || ! "$named" "$work/$2/$3"; then
    fail "$2 $3, broken, still plays: the harness is broken"
  fi
}

# Sourced by another engine check for the helpers above.
[ "${BASH_SOURCE[0]}" = "$0" ] || return 0

skip_missing
failed=0
for wad in "${present[@]}"; do
  name=$(basename "$wad" .wad)
  copy=$work/$name.wad
  cp "$wad" "$copy"
  mapfile -t levels < <(levels_of "$copy")
  [ ${#levels[@]} -ge 27 ] ||
    fail "$name holds ${#levels[@]} levels, fewer than 27"
  range="$(switch_of LS "${levels[0]}") $(switch_of LE "${levels[-1]}")"

  check "$copy" "$name" "${levels[@]}" ||
    fail "the unmodified $name does not play: the harness is broken"

  # The harness must catch a broken level. The last one is broken, as the
  # engine would start on the first by itself: so this also proves that
  # each demo loads its own level.
  last=${levels[-1]}
  broken=$work/$name-broken.wad
  cp "$copy" "$broken"
  break_level "$broken" "$last"
  expect_broken "$broken" "$name-broken" "$last"

  status=0
  timeout -k 5 120 "$tool" --report "$work/$name.tsv" --levels all "$copy" \
    </dev/null >"$work/$name.screen" || status=$?
  [ "$status" -eq 0 ] || fail "kvellan6 ended with status $status on $name"
  [ "$(stat -c %s "$copy")" -eq "$(stat -c %s "$wad")" ] ||
    fail "kvellan6 changed the length of $name"
  check_levels_changed_as_reported "$wad" "$copy" "$name (--levels all)" \
    "$work/$name.tsv" "${levels[@]}"

  check "$copy" "$name-randomized" "${levels[@]}" || failed=1

  # The same levels written out to a PWAD, read from the WAD itself, which
  # must not change, and played over it.
  pwad=$work/$name-random.wad
  before=$(sha256sum <"$wad")
  status=0
  # shellcheck disable=SC2086  # the range is two words
  timeout -k 5 120 "$tool" --report "$work/$name-pwad.tsv" -o "$pwad" $range \
    "$wad" </dev/null >"$work/$name-pwad.screen" || status=$?
  [ "$status" -eq 0 ] || fail "kvellan6 -o ended with status $status on $name"
  [ "$(sha256sum <"$wad")" = "$before" ] || fail "kvellan6 -o changed $wad"
  check_levels_changed_as_reported "$wad" "$pwad" "$name ($range, -o)" \
    "$work/$name-pwad.tsv" "${levels[@]}"
  [ "$(lumps "$pwad" | head -1 | cut -d' ' -f3)" = KVELLAN6 ] ||
    fail "the PWAD of $name does not begin with the lump KVELLAN6"

  # The engine must play the PWAD's maps, not the WAD's: a PWAD whose last
  # map is broken fails there.
  broken=$work/$name-random-broken.wad
  cp "$pwad" "$broken"
  break_level "$broken" "$last"
  engine_args=(-file "$broken")
  expect_broken "$wad" "$name-pwad-broken" "$last"

  engine_args=(-file "$pwad")
  check "$wad" "$name-pwad" "${levels[@]}" || failed=1
  engine_args=()
done
[ "$failed" -eq 0 ] || fail "a randomized WAD or PWAD does not play in $engine_name"
echo "every level of every randomized WAD and PWAD plays in $engine_name"
