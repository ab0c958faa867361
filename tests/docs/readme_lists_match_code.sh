#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# README's two lists and the code cannot drift apart: every item of
# "Surprises that are intended" has one "// Kept from the original (key):"
# comment in the sources where the behaviour lives, every item of "Where
# kvellan6 differs from the original DOS tool" one "// Mended (key):", and
# every such comment an item of its list. An item names its key in an HTML
# comment at its start: "- <!-- key --> ...".
#   readme_lists_match_code.sh README.md SOURCE_FOLDER
set -euo pipefail
readme=$1
sources=$2
failed=0

complain() {
  echo "readme_lists_match_code: $*" >&2
  failed=1
}

# The keys of the list under a heading of README, one a line, in order; an
# item without a key is a fault.
readme_keys() {
  local heading=$1
  awk -v heading="## $heading" '
    $0 == heading { inside = 1; next }
    /^## / { inside = 0 }
    inside && /^- / { print }
  ' "$readme" | while IFS= read -r item; do
    if [[ $item =~ ^-\ \<!--\ ([a-z0-9-]+)\ --\> ]]; then
      echo "${BASH_REMATCH[1]}"
    else
      echo "readme_lists_match_code: no key: $item" >&2
      echo "!missing"
    fi
  done
}

# The keys of the markers that begin with the given words, one a line.
code_keys() {
  local words=$1
  grep -rhoE "// $words \([a-z0-9-]+\):" "$sources" |
    sed -E 's/.*\(([a-z0-9-]+)\):$/\1/'
}

check() {
  local heading=$1 words=$2 listed coded
  listed=$(readme_keys "$heading")
  coded=$(code_keys "$words" | sort)
  if [ -z "$listed" ]; then
    complain "no list under \"## $heading\""
    return
  fi
  if grep -qx '!missing' <<<"$listed"; then failed=1; fi
  local key
  for key in $(sort <<<"$listed" | uniq -d); do
    complain "README lists \"$key\" twice under \"$heading\""
  done
  for key in $(sort -u <<<"$listed" | grep -vx '!missing'); do
    case $(grep -cx -- "$key" <<<"$coded" || true) in
      1) ;;
      0) complain "no \"// $words ($key):\" in $sources" ;;
      *) complain "\"// $words ($key):\" stands more than once in $sources" ;;
    esac
  done
  for key in $(sort -u <<<"$coded"); do
    grep -qx -- "$key" <<<"$listed" ||
      complain "\"// $words ($key):\" has no item under \"$heading\" in README"
  done
}

check "Surprises that are intended" "Kept from the original"
check "Where kvellan6 differs from the original DOS tool" "Mended"

# A marker written another way would escape the checks above.
if grep -rnE "// (Kept from the original|Mended)" "$sources" |
    grep -vE "// (Kept from the original|Mended) \([a-z0-9-]+\): " >&2; then
  complain "a marker above lacks its key, \"(key): \""
fi
if grep -rniE "kept on purpose" "$sources" >&2; then
  complain "a kept behaviour above is not marked \"// Kept from the original (key):\""
fi
exit "$failed"
