#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Every link between README and the pages of doc/ leads somewhere: a
# relative link names a file of the tree, and a link to "#part" of a page
# (or of the same one) names one of its headings, as GitHub anchors them:
# lower case, blanks as dashes, every other sign but dashes and
# underscores left out. Links to other sites are not followed.
#   links_resolve.sh ROOT PAGE...
set -euo pipefail
root=$1
shift
failed=0

# The anchors of a page's headings, one a line.
anchors() {
  grep -E '^#{1,6} ' "$1" | sed -E 's/^#+ +//' |
    tr '[:upper:]' '[:lower:]' | sed -E 's/[^a-z0-9 _-]//g; s/ /-/g'
}

for page in "$@"; do
  folder=$(dirname "$page")
  # Inline links and pictures outside code: ](target) or ](target#part).
  while IFS= read -r target; do
    case $target in
      http://* | https://* | mailto:*) continue ;;
    esac
    file=${target%%#*}
    part=""
    [[ $target == *#* ]] && part=${target#*#}
    if [ -z "$file" ]; then
      file=$page
    else
      file=$folder/$file
    fi
    if [ ! -e "$file" ]; then
      echo "links_resolve: ${page#"$root"/} links to $target, which is not there" >&2
      failed=1
      continue
    fi
    if [ -n "$part" ] && ! anchors "$file" | grep -qxF -- "$part"; then
      echo "links_resolve: ${page#"$root"/} links to $target, a part ${file#"$root"/} lacks" >&2
      failed=1
    fi
  done < <(sed '/^```/,/^```/d' "$page" | grep -oE '\]\([^) ]+\)' |
    sed -E 's/^\]\(//; s/\)$//')
done
exit "$failed"
