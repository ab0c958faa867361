#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the build tree into a scratch prefix and checks what lands there:
# exactly the tool, its manual page and its bash completion, in the
# configured GNU directories; the tool linked as configured; the tool run
# from the prefix, away from the build tree and with a bare environment,
# printing its help text and the version its manual page describes; the
# completion found there by bash-completion, where that is installed.
#
#   installs_into_prefix.sh CMAKE BUILD_DIR CONFIG static|dynamic \
#     MANUAL_PAGE COMPLETION BINDIR MANDIR DATADIR
#
# The directories are the build's CMAKE_INSTALL_BINDIR, _MANDIR and
# _DATADIR, relative to the prefix. The prefix is a temporary directory,
# removed at the end.
set -euo pipefail

cmake=$1 build=$2 config=$3 linkage=$4 manual=$5 completion=$6
bindir=$7 mandir=$8 datadir=$9

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

prefix=$(mktemp -d "${TMPDIR:-/tmp}/kv-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

# A DESTDIR from the caller's environment would put the files elsewhere.
env -u DESTDIR "$cmake" --install "$build" --config "$config" \
  --prefix "$prefix" >/dev/null

installed=$(cd "$prefix" && find . -type f -o -type l | sort)
completions=$datadir/bash-completion/completions
expected=$(printf './%s\n' "$bindir/kvellan6" "$mandir/man6/kvellan6.6" \
  "$completions/kvellan6" | sort)
[ "$installed" = "$expected" ] ||
  fail "installed files differ; expected:"$'\n'"$expected"$'\n'"got:"$'\n'"$installed"

tool=$prefix/$bindir/kvellan6
[ -x "$tool" ] || fail "$tool is not executable"

# A statically linked executable names no shared library it needs.
command -v readelf >/dev/null || fail "readelf is missing (Debian package binutils)"
if readelf -d "$tool" | grep -q '(NEEDED)'; then found=dynamic; else found=static; fi
[ "$found" = "$linkage" ] || fail "the tool is linked $found, configured $linkage"

help=$(cd / && env -i "$tool" /H) || fail "the installed tool's /H exited $?"
first_line=${help%%$'\n'*}
[ "$first_line" = "KORVELLANMISTRAPHONICUS V1.06" ] ||
  fail "the installed tool's help begins with '$first_line'"

page=$prefix/$mandir/man6/kvellan6.6
cmp -s "$page" "$manual" || fail "the installed manual page is not $manual"
# The page's own section must be the one of the directory it is installed in.
section=$(awk '$1 == ".Dt" || $1 == ".TH" { print $3; exit }' "$page")
[ "$section" = 6 ] || fail "the manual page says section '$section', installed in man6"
# The page names the version it describes (.Os kvellan6 VERSION).
described=$(awk '$1 == ".Os" { print $2 " " $3; exit }' "$page")
version=$(cd / && env -i "$tool" --version) || fail "the installed tool's --version exited $?"
[ "$version" = "$described" ] ||
  fail "the tool says '$version', its manual page describes '$described'"

installed_completion=$prefix/$completions/kvellan6
cmp -s "$installed_completion" "$completion" ||
  fail "the installed completion is not $completion"
# bash-completion loads a command's completion when it is first completed,
# from each of XDG_DATA_DIRS: it must find it under the prefix.
loader=/usr/share/bash-completion/bash_completion
if [ -f "$loader" ]; then
  bound=$(cd / && env -i PATH="$PATH" HOME="$prefix" \
    XDG_DATA_DIRS="$prefix/$datadir" bash --norc --noprofile -i -c \
    "source $loader; __load_completion kvellan6; complete -p kvellan6" \
    2>/dev/null) || true
  [ "$bound" = "complete -F _kvellan6 kvellan6" ] ||
    fail "bash-completion does not load the completion from the prefix: '$bound'"
else
  echo "note: bash-completion is not installed; its loading is not checked"
fi

echo "installed and run: $bindir/kvellan6 ($linkage), $mandir/man6/kvellan6.6," \
  "$completions/kvellan6"
