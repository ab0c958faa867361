#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Sources the bash completion in an interactive bash, as a user's shell
# would, checks that it is bound to kvellan6, then completes command lines
# over a folder of WADs and other files and checks the replies: the options
# and their values, the levels of the WAD on the line, the switches, the WAD
# after them, names with blanks, and an option with a list of words, added
# as one line of the table.
#
#   completes_in_bash.sh COMPLETION_FILE KVELLAN6
#
# KVELLAN6, the built tool, is found on PATH as kvellan6, as installed: the
# completion asks it for the levels of the WAD on the line. Everything is
# written below one temporary directory, removed at the end.
set -uo pipefail

# Completion is part of an interactive shell: run again as one, without
# the user's startup files.
[[ $- == *i* ]] || exec bash --norc --noprofile -i "$0" "$@"

completion=$(realpath "$1")
tool=$(realpath "$2")
failed=0

fail() {
  echo "FAILED: $*" >&2
  failed=1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/kv-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/lists" "$work/here"
ln -s "$tool" "$work/bin/kvellan6"
PATH=$work/bin:$PATH
cd "$work/lists" || exit 1

# A WAD of five level markers and nothing else, which --list lists: its
# header, then the directory, an entry of 16 bytes each.
{
  printf 'PWAD\x05\x00\x00\x00\x0c\x00\x00\x00'
  for marker in 'MAP33\x00\x00\x00' 'E9M9\x00\x00\x00\x00' \
    'E1M1\x00\x00\x00\x00' 'MAP07\x00\x00\x00' 'E5M2\x00\x00\x00\x00'; do
    printf '\x00\x00\x00\x00\x00\x00\x00\x00%b' "$marker"
  done
} >levels.wad
cp levels.wad 'my levels.wad'
[ "$(kvellan6 --list levels.wad | cut -f1 | paste -sd ' ')" = \
  "E1M1 E5M2 E9M9 MAP07 MAP33" ] ||
  fail "kvellan6 --list levels.wad: $(kvellan6 --list levels.wad 2>&1)"

cd "$work/here" || exit 1
mkdir maps games
touch a.wad B.WAD notes.txt 'my maps.wad' games/doom2.wad maps/e1.wad

# shellcheck source=/dev/null  # the file to test is an argument
source "$completion"
bound=$(complete -p kvellan6 2>&1)
[ "$bound" = "complete -F _kvellan6 kvellan6" ] ||
  fail "complete -p kvellan6 says: $bound"

# Completes LINE, the command line up to the cursor, split into words as
# bash splits it by default (at blanks, and around "="), with the words
# AFTER the cursor, each as the shell split it, if any.
complete_line() {  # LINE [AFTER...]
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
  COMP_WORDS+=("$@")
  COMP_LINE="$line${*:+ $*}" COMP_POINT=${#line}
  COMPREPLY=()
  _kvellan6
}

# Checks the sorted replies against the rest of the arguments.
replies_are() {  # WHAT REPLY...
  local what=$1 got expected
  shift
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd '|')
  expected=$(printf '%s\n' "$@" | sort | paste -sd '|')
  [ "$got" = "$expected" ] ||
    fail "'$what': expected '$expected', got '$got'"
}

expect() {  # LINE REPLY...
  complete_line "$1"
  replies_are "$@"
}

# The same with one word after the cursor, as a WAD typed before its levels.
expect_before() {  # LINE AFTER REPLY...
  local line=$1 after=$2
  shift 2
  complete_line "$line" "$after"
  replies_are "$line|$after" "$@"
}

all_options=(--levels -o --output --iwad --same-size --every-texture
  --same-look --flats --blend --seed --keep -n --dry-run --report --list -h --help
  --version --)

# The options, by their beginnings.
expect 'kvellan6 -' "${all_options[@]}"
expect 'kvellan6 --' --levels --output --iwad --same-size --every-texture \
  --same-look --flats --blend --seed --keep --dry-run --report --list --help \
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
# A report's path is offered every file but the WADs it may not replace.
expect 'kvellan6 --report ' games maps notes.txt
expect 'kvellan6 --report=n' notes.txt
expect 'kvellan6 --report a' ""
expect 'kvellan6 --list ' B.WAD a.wad games maps 'my maps.wad'

# The levels: all, or names, after the last comma of a list or the dash of
# a range; without a WAD on the line, those of DOOM's and DOOM II's games.
# A seed is nothing to guess.
expect 'kvellan6 --levels a' all
expect 'kvellan6 --levels MAP0' MAP01 MAP02 MAP03 MAP04 MAP05 MAP06 MAP07 \
  MAP08 MAP09
expect 'kvellan6 --levels=E1M9-E2' E1M9-E2M1 E1M9-E2M2 E1M9-E2M3 E1M9-E2M4 \
  E1M9-E2M5 E1M9-E2M6 E1M9-E2M7 E1M9-E2M8 E1M9-E2M9
expect 'kvellan6 --levels MAP01,MAP3' MAP01,MAP30 MAP01,MAP31 MAP01,MAP32
expect 'kvellan6 --levels E5' ""
expect 'kvellan6 --levels MAP4' ""
expect 'kvellan6 --seed ' ""

# With the WAD on the line, its own levels, as --list gives them: where it
# stands after the cursor, quoted or in a folder, and after a value's "=".
expect_before 'kvellan6 --levels E' ../lists/levels.wad E1M1 E5M2 E9M9
expect_before 'kvellan6 --levels ' ../lists/levels.wad all E1M1 E5M2 E9M9 \
  MAP07 MAP33
expect_before 'kvellan6 -n --levels=MAP' ../lists/levels.wad MAP07 MAP33
expect_before 'kvellan6 --levels E1M1,E' "'../lists/my levels.wad'" \
  E1M1,E1M1 E1M1,E5M2 E1M1,E9M9
expect_before 'kvellan6 --levels MAP07-' '../lists/my\ levels.wad' \
  MAP07-MAP07 MAP07-MAP33
expect_before 'kvellan6 --levels e5m2-' ../lists/levels.wad e5m2-E5M2 \
  e5m2-E9M9
expect 'kvellan6 --levels E4M8-' E4M8-E4M8 E4M8-E4M9
expect_before 'kvellan6 --keep 4 --levels E5' '-o' ""
# Nothing on the line runs: a word the shell would have to run is no WAD.
# shellcheck disable=SC2016  # the word as typed, not expanded
expect_before 'kvellan6 --levels MAP3' '$(touch ran)' MAP30 MAP31 MAP32
[ ! -e ran ] || fail "completing ran a word of the line"
# A WAD that cannot be listed gives the games' levels.
expect_before 'kvellan6 --levels MAP3' notes.txt MAP30 MAP31 MAP32

# The groups --keep leaves, by name or number, after the last comma.
expect 'kvellan6 --keep key' key-doors
expect 'kvellan6 --keep d' doors door-tracks detail-walls
expect 'kvellan6 --keep=lights,s' lights,switches lights,steps lights,step-flats
expect 'kvellan6 --keep 1' 1 10 11 12 13 14 15 16
expect 'kvellan6 --keep h' hell-flats
expect 'kvellan6 --keep plain' plain-walls plain-flats
# A group kept already, in this list or by another --keep, by name in
# either case or by number, is not offered again.
expect 'kvellan6 --keep key-doors,' key-doors,switches key-doors,big-doors \
  key-doors,doors key-doors,door-tracks key-doors,tech-walls \
  key-doors,lights key-doors,steps key-doors,plain-walls \
  key-doors,detail-walls key-doors,light-flats key-doors,top-flats \
  key-doors,step-flats key-doors,ground-flats key-doors,hell-flats \
  key-doors,plain-flats
expect 'kvellan6 --keep 4,Lights,' 4,Lights,switches 4,Lights,big-doors \
  4,Lights,doors 4,Lights,door-tracks 4,Lights,tech-walls 4,Lights,steps \
  4,Lights,plain-walls 4,Lights,detail-walls 4,Lights,light-flats \
  4,Lights,top-flats 4,Lights,step-flats 4,Lights,ground-flats \
  4,Lights,hell-flats 4,Lights,plain-flats
expect 'kvellan6 --keep 1,2,3 --keep=steps --keep ' key-doors door-tracks \
  tech-walls lights plain-walls detail-walls light-flats top-flats \
  step-flats ground-flats hell-flats plain-flats
expect 'kvellan6 --keep switches,1' switches,10 switches,11 switches,12 \
  switches,13 switches,14 switches,15 switches,16
expect_before 'kvellan6 --keep d' '--keep=doors' door-tracks detail-walls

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
