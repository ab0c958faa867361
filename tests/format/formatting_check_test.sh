#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs the formatting check on a scratch git tree that takes the project's
# .clang-format, and checks: a tree of formatted sources passes; a tracked
# source or header laid out otherwise fails the check, which names it and
# no other file; an untracked one is none of its business.
#
#   formatting_check_test.sh CHECK SOURCE_DIR
#
# Exit status 77 (skipped) when clang-format is not installed. Everything
# is written below one temporary directory, removed at the end.
set -euo pipefail

check=$(realpath "$1")
source_dir=$(realpath "$2")

if ! command -v clang-format >/dev/null; then
  echo "SKIPPED: clang-format is not installed (Debian package clang-format)" >&2
  exit 77
fi

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/tree
mkdir -p "$tree/src"
cp "$source_dir/.clang-format" "$tree/"
printf 'int Twice(int x) { return 2 * x; }\n' >"$tree/src/good.cc"
printf '#pragma once\nint Twice(int x);\n' >"$tree/src/good.h"
git -C "$tree" init -q
git -C "$tree" add .
bash "$check" "$tree" >/dev/null 2>&1 || fail "a formatted tree did not pass"

printf 'int   Thrice(int x){return 3*x;}\n' >"$tree/src/bad.cc"
printf 'int   Thrice(int x);\n' >"$tree/src/bad.h"
printf 'int   Untracked(int x){return x;}\n' >"$tree/src/untracked.cc"
git -C "$tree" add src/bad.cc src/bad.h
status=0
report=$(bash "$check" "$tree" 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "unformatted sources gave status $status, not 1"
grep -qx 'src/bad.cc' <<<"$report" || fail "src/bad.cc not named: $report"
grep -qx 'src/bad.h' <<<"$report" || fail "src/bad.h not named: $report"
if grep -q -e good -e untracked <<<"$report"; then
  fail "named a file it should not: $report"
fi

clang-format -i "$tree/src/bad.cc" "$tree/src/bad.h"
bash "$check" "$tree" >/dev/null 2>&1 ||
  fail "the tree did not pass once clang-format had laid it out"
echo "the formatting check passes a formatted tree and names what is not"
