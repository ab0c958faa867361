#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs scripts/licence-lines on a scratch git tree of every kind of file the
# project has, and checks: --check names exactly the sources that lack the
# line and changes nothing; a run puts the line first in each (after a
# script's "#!") with the comment its language takes, and leaves every
# other byte, every mode and every other file as it was; a second run
# changes nothing, and --check then passes.
#
#   licence_lines_test.sh SCRIPT
#
# Everything is written below one temporary directory, removed at the end.
set -euo pipefail

script=$(realpath "$1")
spdx="SPDX-License-Identifier: GPL-2.0-or-later"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/kv-licence.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir -p "$tree/src/run" "$tree/scripts" "$tree/doc" "$tree/build"
cd "$tree"
git init -q .

# FILE, and the bytes it holds before the run.
printf '#include "run/a.h"\n\nint main() {}\n' >src/run/main.cc
printf '#ifndef A_H_\n#define A_H_\n#endif\n' >src/run/a.h
printf 'namespace kv {}' >src/run/no_newline.cc
printf 'add_subdirectory(src/run)\n' >CMakeLists.txt
printf 'kv_subsystem(kv_run)\n' >src/run/CMakeLists.txt
printf 'set(X 1)\n' >src/run/flags.cmake
printf 'echo sourced\n' >scripts/helpers.sh
printf '#!/usr/bin/env bash\nset -e\necho run\n' >scripts/run
chmod 755 scripts/run
printf '#!/usr/bin/env bash' >scripts/only_shebang
chmod 700 scripts/only_shebang
printf '.Dd May 1, 2026\n.Dt X 6\n' >doc/x.6
# Sources with the line already, as the first and after the "#!".
printf '// %s\nint x;\n' "$spdx" >src/run/done.cc
printf '#!/bin/sh\n# %s\ntrue\n' "$spdx" >scripts/done
# No sources: documentation, data, files git ignores.
printf '# kvellan6\n' >README.md
printf 'PWAD\0\0\0\0' >src/run/fixture
printf '.Dd\n' >doc/notes.txt
printf 'build/\n' >.gitignore
printf 'int ignored;\n' >build/generated.cc
git add -A

snapshot() {  # prints every file's mode and checksum
  find . -path ./.git -prune -o -type f -printf '%m %p ' -exec sha256sum {} \; |
    awk '{ print $1, $2, $3 }' | sort -k2
}
before=$(snapshot)

lacking=(CMakeLists.txt doc/x.6 scripts/helpers.sh scripts/only_shebang
  scripts/run src/run/CMakeLists.txt src/run/a.h src/run/flags.cmake
  src/run/main.cc src/run/no_newline.cc)

status=0
report=$("$script" --check "$tree" 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "--check exited $status over files that lack the line"
listed=$(sed -n 's/^  //p' <<<"$report" | sort | paste -sd ' ')
[ "$listed" = "${lacking[*]}" ] ||
  fail "--check named '$listed', expected '${lacking[*]}'"
[ "$(snapshot)" = "$before" ] || fail "--check changed a file"

"$script" "$tree" >/dev/null

expect() {  # FILE BYTES: the whole of FILE after the run
  [ "$(od -An -c "$1")" = "$(printf '%b' "$2" | od -An -c)" ] ||
    fail "$1 holds:"$'\n'"$(cat -A "$1")"
}
expect src/run/main.cc "// $spdx\n#include \"run/a.h\"\n\nint main() {}\n"
expect src/run/a.h "// $spdx\n#ifndef A_H_\n#define A_H_\n#endif\n"
expect src/run/no_newline.cc "// $spdx\nnamespace kv {}"
expect CMakeLists.txt "# $spdx\nadd_subdirectory(src/run)\n"
expect src/run/CMakeLists.txt "# $spdx\nkv_subsystem(kv_run)\n"
expect src/run/flags.cmake "# $spdx\nset(X 1)\n"
expect scripts/helpers.sh "# $spdx\necho sourced\n"
expect scripts/run "#!/usr/bin/env bash\n# $spdx\nset -e\necho run\n"
expect scripts/only_shebang "#!/usr/bin/env bash\n# $spdx\n"
expect doc/x.6 ".\\\\\" $spdx\n.Dd May 1, 2026\n.Dt X 6\n"

# Nothing else changed: the other files' bytes, and every mode.
after=$(snapshot)
unchanged() {  # drops the changed files' checksums from a snapshot
  awk -v changed=" ${lacking[*]} " '{
    file = substr($2, 3)
    if (index(changed, " " file " ")) $3 = "-"
    print }' <<<"$1"
}
[ "$(unchanged "$after")" = "$(unchanged "$before")" ] ||
  fail "the run changed a mode or a file that needed no line:"$'\n'"$(diff \
    <(unchanged "$before") <(unchanged "$after"))"

"$script" "$tree" >/dev/null
[ "$(snapshot)" = "$after" ] || fail "a second run changed a file"
"$script" --check "$tree" >/dev/null || fail "--check fails after the run"
echo "the licence line goes once into every source, and nowhere else"
