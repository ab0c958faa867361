#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The libraries of src/ form layers: each folder's code includes only its
# own headers, base/'s, and those of the libraries its CMakeLists.txt names
# in DEPS (or that they name in turn), and no library depends on itself
# through its DEPS. The run sees the PWAD writer only through its route, and
# no route reads the SIDEDEFS lump's window.
#   includes_follow_deps.sh SOURCE_FOLDER
set -euo pipefail
src=$1
failed=0

complain() {
  echo "includes_follow_deps: $*" >&2
  failed=1
}

# The folders each folder's library names in DEPS: "kv_run DEPS kv_wad" in
# src/run/CMakeLists.txt gives "run: wad".
declare -A deps
for list in "$src"/*/CMakeLists.txt; do
  folder=$(basename "$(dirname "$list")")
  line=$(tr '\n' ' ' <"$list" | grep -oE 'kv_(subsystem|program)\([^)]*\)' || true)
  named=$(grep -oE '[ (]DEPS( kv_[a-z]+)+' <<<"$line" | sed 's/.DEPS//; s/kv_//g' || true)
  deps[$folder]=$(xargs <<<"$named")
done

# Every folder reachable from one through DEPS.
reachable() {
  local start=$1 seen=" " queue=("$1") next dep
  while [ ${#queue[@]} -gt 0 ]; do
    next=${queue[0]}
    queue=("${queue[@]:1}")
    for dep in ${deps[$next]:-}; do
      if [[ $seen != *" $dep "* ]]; then
        seen+="$dep "
        queue+=("$dep")
      fi
    done
  done
  echo "$seen"
}

for folder in "${!deps[@]}"; do
  allowed=$(reachable "$folder")
  if [[ $allowed == *" $folder "* ]]; then
    complain "$folder depends on itself through its DEPS:$allowed"
  fi
  for file in "$src/$folder"/*.h "$src/$folder"/*.cc; do
    [ -e "$file" ] || continue
    case $file in *_test.cc) continue ;; esac
    while IFS= read -r included; do
      target=${included%%/*}
      [ "$target" = "$folder" ] || [ "$target" = base ] && continue
      if [[ $allowed != *" $target "* ]]; then
        complain "$file includes $included, but $folder does not depend on $target"
      fi
    done < <(sed -nE 's/^#include "([a-z_]+\/[a-z_0-9.]+)".*/\1/p' "$file")
  done
done

# The run sees the PWAD only through its route, in routes/.
if grep -nE '^#include "pwad/' "$src"/run/*.h "$src"/run/*.cc |
    grep -v '_test\.cc:' >&2; then
  complain "the run includes a part of pwad/, which only its route may"
fi
# A route takes what the walk hands back as a plain value, and reads nothing
# of the lump's window.
if grep -nE '^#include "wad/record_window.h"' "$src"/routes/*.h \
    "$src"/routes/*.cc | grep -v '_test\.cc:' >&2; then
  complain "a route includes the lump's window"
fi
exit "$failed"
