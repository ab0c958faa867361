#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Checks the header line of the manual page as man(1) shows it on Linux
# (groff, which heads an mdoc page of section 6 "BSD Games Manual" unless
# the page says otherwise) and as mandoc shows it: the page's name and
# section on both sides, "Games Manual" in the middle.
#
#   manual_page_header.sh MANUAL_PAGE
#
# Exit status 77 (skipped) when neither groff nor mandoc is installed.
set -euo pipefail

page=$1
expected="KVELLAN6(6) Games Manual KVELLAN6(6)"
checked=0 failed=0

check() {  # RENDERER COMMAND...
  local renderer=$1 rendered header
  shift
  # Read whole: a reader that stops early would cut the renderer short.
  rendered=$("$@" <"$page" 2>/dev/null) || true
  header=$(grep -m1 . <<<"$rendered" | tr -s ' ')
  if [ "$header" != "$expected" ]; then
    echo "FAILED: $renderer heads the page '$header', not '$expected'" >&2
    failed=1
  fi
  checked=$((checked + 1))
}

if command -v groff >/dev/null; then
  check groff env GROFF_NO_SGR=1 groff -mandoc -Tascii -P-c
fi
if command -v mandoc >/dev/null; then
  check mandoc mandoc -Tascii
fi
if [ "$checked" -eq 0 ]; then
  echo "SKIPPED: neither groff nor mandoc is installed" >&2
  exit 77
fi
[ "$failed" -eq 0 ] || exit 1
echo "the manual page is headed '$expected'"
