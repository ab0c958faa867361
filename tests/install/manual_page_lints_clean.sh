#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks the manual page with mandoc's linter at its own level, every
# message down to the conventions of a base system: any message fails,
# except those about a cross-reference (.Xr) whose page is not installed on
# this machine, which tell about the machine, not the page, and the one on
# the Os line below.
#
#   manual_page_lints_clean.sh MANUAL_PAGE
#
# Exit status 77 (skipped) when mandoc is not installed.
set -euo pipefail

page=$1

if ! command -v mandoc >/dev/null; then
  echo "SKIPPED: mandoc is not installed (Debian package mandoc)" >&2
  exit 77
fi

status=0
report=$(mandoc -Tlint "$page" 2>&1) || status=$?
# ".Os kvellan6" names the program in the page's footer, as a page outside
# an operating system's base system does; the check that the Os line is
# left blank holds for the pages of that base system alone.
report=$(grep -v -e 'referenced manual not found' -e 'mandoc.db lacks' \
  -e 'operating system explicitly specified: Os kvellan6' \
  <<<"$report" || true)
if [ -n "$report" ] || [ "$status" -ge 5 ]; then
  echo "FAILED: mandoc -Tlint (status $status):" >&2
  echo "$report" >&2
  exit 1
fi
echo "mandoc -Tlint: $page is clean"
