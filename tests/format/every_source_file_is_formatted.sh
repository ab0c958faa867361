#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails, naming them, when a C++ source or header that git tracks in the
# tree is not as clang-format lays it out by the tree's .clang-format.
#
#   every_source_file_is_formatted.sh SOURCE_DIR
#
# Exit status 77 (skipped) when clang-format is not installed, or when
# SOURCE_DIR is not a git work tree of its own (a copy of the files, as a
# package build gets them): the files are those git tracks.
set -euo pipefail

dir=$(realpath "$1")
if ! command -v clang-format >/dev/null; then
  echo "SKIPPED: clang-format is not installed (Debian package clang-format)" >&2
  exit 77
fi
top=$(git -C "$dir" rev-parse --show-toplevel 2>/dev/null) || top=""
if [ "$top" != "$dir" ]; then
  echo "SKIPPED: $dir is not a git work tree" >&2
  exit 77
fi

cd "$dir"
status=0
report=$(git ls-files -z -- '*.cc' '*.h' |
  xargs -0 --no-run-if-empty clang-format --dry-run --Werror 2>&1) ||
  status=$?
if [ "$status" -ne 0 ]; then
  unformatted=$(grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$report" |
    cut -d: -f1 | sort -u || true)
  echo "FAILED: not as clang-format lays them out (clang-format -i on them):" >&2
  echo "${unformatted:-$report}" >&2
  exit 1
fi
echo "clang-format: every tracked .cc and .h in $dir is formatted"
