#!/usr/bin/env bash
# Installs the build tree into a scratch prefix and checks what lands there:
# exactly the tool and its manual page, in the GNU directories; the tool
# linked as configured; the tool run from the prefix, away from the build
# tree and with a bare environment, printing its help text and the version
# its manual page describes.
#
#   installs_into_prefix.sh CMAKE BUILD_DIR CONFIG static|dynamic MANUAL_PAGE
#
# The prefix is a temporary directory, removed at the end.
set -euo pipefail

cmake=$1 build=$2 config=$3 linkage=$4 manual=$5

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
expected=$'./bin/kvellan6\n./share/man/man6/kvellan6.6'
[ "$installed" = "$expected" ] ||
  fail "installed files differ; expected:"$'\n'"$expected"$'\n'"got:"$'\n'"$installed"

tool=$prefix/bin/kvellan6
[ -x "$tool" ] || fail "$tool is not executable"

# A statically linked executable names no shared library it needs.
command -v readelf >/dev/null || fail "readelf is missing (Debian package binutils)"
if readelf -d "$tool" | grep -q '(NEEDED)'; then found=dynamic; else found=static; fi
[ "$found" = "$linkage" ] || fail "the tool is linked $found, configured $linkage"

help=$(cd / && env -i "$tool" /H) || fail "the installed tool's /H exited $?"
first_line=${help%%$'\n'*}
[ "$first_line" = "KORVELLANMISTRAPHONICUS V1.06" ] ||
  fail "the installed tool's help begins with '$first_line'"

page=$prefix/share/man/man6/kvellan6.6
cmp -s "$page" "$manual" || fail "the installed manual page is not $manual"
# The page's own section must be the one of the directory it is installed in.
section=$(awk '$1 == ".Dt" || $1 == ".TH" { print $3; exit }' "$page")
[ "$section" = 6 ] || fail "the manual page says section '$section', installed in man6"
# The page names the version it describes (.Os kvellan6 VERSION).
described=$(awk '$1 == ".Os" { print $2 " " $3; exit }' "$page")
version=$(cd / && env -i "$tool" --version) || fail "the installed tool's --version exited $?"
[ "$version" = "$described" ] ||
  fail "the tool says '$version', its manual page describes '$described'"

echo "installed and run: bin/kvellan6 ($linkage), share/man/man6/kvellan6.6"
