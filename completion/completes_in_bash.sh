#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sources the bash completion in an interactive bash, as a user's shell
# would, checks that it is bound to kvellan6, then completes command lines
# over a folder of WADs and other files and checks the replies: the options
# and their values, the switches, the WAD after them, names with blanks,
# and an option with a list of words, added as one line of the table.
#
#   completes_in_bash.sh COMPLETION_FILE
#
# Everything is written below one temporary directory, removed at the end.
set -uo pipefail

# Completion is part of an interactive shell: run again as one, without
# the user's startup files.
[[ $- == *i* ]] || exec bash --norc --noprofile -i "$0" "$@"

completion=$(realpath "$1")
failed=0

fail() {
  echo "FAILED: $*" >&2
  failed=1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/kv-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir maps games
touch a.wad B.WAD notes.txt 'my maps.wad' games/doom2.wad maps/e1.wad

# shellcheck source=/dev/null  # the file to test is an argument
source "$completion"
bound=$(complete -p kvellan6 2>&1)
[ "$bound" = "complete -F _kvellan6 kvellan6" ] ||
  fail "complete -p kvellan6 says: $bound"

# Completes LINE, the command line up to the cursor, split into words as
# bash splits it by default (at blanks, and around "="), and checks the
# sorted replies against the rest of the arguments.
expect() {  # LINE REPLY...
  local line=$1 word
  shift
  COMP_WORDS=()
  for word in $line; do
    while [[ $word == *=* ]]; do
      [[ -n ${word%%=*} ]] && COMP_WORDS+=("${word%%=*}")
      COMP_WORDS+=("=")
      word=${word#*=}
    done
    [[ -n $word ]] && COMP_WORDS+=("$word")
  done
  [[ $line == *' ' || $line == *= ]] && COMP_WORDS+=("")
  [[ $line == *= ]] && unset 'COMP_WORDS[-1]'
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line COMP_POINT=${#line}
  COMPREPLY=()
  _kvellan6
  local got expected
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd '|')
  expected=$(printf '%s\n' "$@" | sort | paste -sd '|')
  [ "$got" = "$expected" ] ||
    fail "'$line': expected '$expected', got '$got'"
}

all_options=(--levels -o --output --iwad --same-size --every-texture
  --same-look --blend --seed --keep -n --dry-run --report --list -h --help
  --version --)

# The options, by their beginnings.
expect 'kvellan6 -' "${all_options[@]}"
expect 'kvellan6 --' --levels --output --iwad --same-size --every-texture \
  --same-look --blend --seed --keep --dry-run --report --list --help \
  --version --
expect 'kvellan6 --ou' --output
expect 'kvellan6 --same-size --i' --iwad
expect 'kvellan6 --same-' --same-size --same-look
expect 'kvellan6 --e' --every-texture
expect 'kvellan6 --every-texture --same-look -' "${all_options[@]}"
expect 'kvellan6 --d' --dry-run
expect 'kvellan6 -n --r' --report
expect 'kvellan6 --frob' ""

# The value of an option: WADs and folders, or any file when no WAD
# matches, in every form the tool reads.
expect 'kvellan6 -o ' B.WAD a.wad games maps 'my maps.wad'
expect 'kvellan6 --output ' B.WAD a.wad games maps 'my maps.wad'
expect 'kvellan6 --output=' B.WAD a.wad games maps 'my maps.wad'
expect 'kvellan6 --output=a' a.wad
expect 'kvellan6 -o n' notes.txt
expect 'kvellan6 --iwad games/' games/doom2.wad
expect 'kvellan6 --iwad=games/d' games/doom2.wad
expect 'kvellan6 -o --help -' "${all_options[@]}"
# A report's path is offered every file, not the WADs alone.
expect 'kvellan6 --report ' B.WAD a.wad games maps 'my maps.wad' notes.txt
expect 'kvellan6 --report=n' notes.txt

# The levels: all, or names, after the last comma of a list; a seed is
# nothing to guess.
expect 'kvellan6 --levels a' all
expect 'kvellan6 --levels MAP0' MAP01 MAP02 MAP03 MAP04 MAP05 MAP06 MAP07 \
  MAP08 MAP09
expect 'kvellan6 --levels=E1M9-E2' E1M9-E2M1 E1M9-E2M2 E1M9-E2M3 E1M9-E2M4 \
  E1M9-E2M5 E1M9-E2M6 E1M9-E2M7 E1M9-E2M8 E1M9-E2M9
expect 'kvellan6 --levels MAP01,MAP9' MAP01,MAP90 MAP01,MAP91 MAP01,MAP92 \
  MAP01,MAP93 MAP01,MAP94 MAP01,MAP95 MAP01,MAP96 MAP01,MAP97 MAP01,MAP98 \
  MAP01,MAP99
expect 'kvellan6 --seed ' ""

# The groups --keep leaves, by name or number, after the last comma.
expect 'kvellan6 --keep key' key-doors
expect 'kvellan6 --keep d' doors door-tracks detail-walls
expect 'kvellan6 --keep=lights,s' lights,switches lights,steps
expect 'kvellan6 --keep 1' 1 10
expect 'kvellan6 --keep key-doors,' key-doors,switches key-doors,big-doors \
  key-doors,doors key-doors,key-doors key-doors,door-tracks \
  key-doors,tech-walls key-doors,lights key-doors,steps \
  key-doors,plain-walls key-doors,detail-walls key-doors,1 key-doors,2 \
  key-doors,3 key-doors,4 key-doors,5 key-doors,6 key-doors,7 key-doors,8 \
  key-doors,9 key-doors,10

# Without "=" among the word breaks the whole word is replaced.
COMP_WORDS=(kvellan6 --iwad=games/d) COMP_CWORD=1 COMPREPLY=()
_kvellan6
[ "${COMPREPLY[*]}" = "--iwad=games/doom2.wad" ] ||
  fail "'--iwad=games/d' as one word: got '${COMPREPLY[*]}'"

# The switches take nothing that can be completed; the WAD follows them.
expect 'kvellan6 ' ""
expect 'kvellan6 -LS11 ' ""
expect 'kvellan6 -LS11 -LE11 ' B.WAD a.wad games maps 'my maps.wad'
expect 'kvellan6 -LS11 -LE11 my' 'my maps.wad'
expect 'kvellan6 -LS11 -LE11 n' notes.txt
expect 'kvellan6 -o out.wad --same-size -LS11 -LE49 maps/' maps/e1.wad
expect 'kvellan6 -n --keep 4 --report r.tsv -LS11 -LE49 maps/' maps/e1.wad
expect 'kvellan6 -- -LS11 -LE11 a' a.wad
expect 'kvellan6 -LS11 --' ""
# With --levels the one word after the options is the WAD.
expect 'kvellan6 --levels all ' B.WAD a.wad games maps 'my maps.wad'
expect 'kvellan6 --levels=MAP01 -o out.wad my' 'my maps.wad'
expect 'kvellan6 --levels all a.wad ' ""
expect 'kvellan6 -- --' ""

# An option with a list of words is one more line of the table, and
# completes after the last comma of a list.
_kvellan6_options+=('--pick one two three')
expect 'kvellan6 --pick t' two three
expect 'kvellan6 --pick=one,t' one,two one,three
expect 'kvellan6 --pick one,two,' one,two,one one,two,two one,two,three
expect 'kvellan6 --pi' --pick

[ "$failed" -eq 0 ] || exit 1
echo "bash completes kvellan6's options, their values and the WAD"
