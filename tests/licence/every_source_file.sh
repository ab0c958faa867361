#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fails, naming them, when a source file of the tree lacks its licence line.
#
#   every_source_file.sh SOURCE_DIR
#
# Exit status 77 (skipped) when SOURCE_DIR is not a git work tree of its own
# (a copy of the files, as a package build gets them): the files are those
# git tracks.
set -euo pipefail

dir=$(realpath "$1")
top=$(git -C "$dir" rev-parse --show-toplevel 2>/dev/null) || top=""
if [ "$top" != "$dir" ]; then
  echo "SKIPPED: $dir is not a git work tree" >&2
  exit 77
fi
exec bash "$dir/scripts/licence-lines" --check "$dir"
