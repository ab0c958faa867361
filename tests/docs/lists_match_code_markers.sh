#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The two lists of doc/kept-and-mended.md and the code cannot drift apart:
# every item of "Surprises that are intended" has one "// Kept from the
# original (key):" comment in the sources where the behaviour lives, every
# item of "Where kvellan6 differs from the original DOS tool" one "//
# Mended (key):", and every such comment an item of its list. An item names
# its key in an HTML comment at its start: "- <!-- key --> ...".
#   lists_match_code_markers.sh LIST_PAGE SOURCE_FOLDER
set -euo pipefail
page=$1
sources=$2
failed=0

complain() {
  echo "lists_match_code_markers: $*" >&2
  failed=1
}

# The keys of the list under a heading of the page, one a line, in order;
# an item without a key is a fault.
page_keys() {
  local heading=$1
  awk -v heading="## $heading" '
    $0 == heading { inside = 1; next }
    /^## / { inside = 0 }
    inside && /^- / { print }
  ' "$page" | while IFS= read -r item; do
    if [[ $item =~ ^-\ \<!--\ ([a-z0-9-]+)\ --\> ]]; then
      echo "${BASH_REMATCH[1]}"
    else
      echo "lists_match_code_markers: no key: $item" >&2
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
  listed=$(page_keys "$heading")
  coded=$(code_keys "$words" | sort)
  if [ -z "$listed" ]; then
    complain "no list under \"## $heading\""
    return
  fi
  if grep -qx '!missing' <<<"$listed"; then failed=1; fi
  local key
  for key in $(sort <<<"$listed" | uniq -d); do
    complain "$page lists \"$key\" twice under \"$heading\""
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
      complain "\"// $words ($key):\" has no item under \"$heading\" in $page"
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
